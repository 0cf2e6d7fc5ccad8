#include "tests/support/JackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

// The private server the JACK suites play on runs its clients in step: a client that ends without
// closing takes the cycle it was in with it, and the server answers nothing until it gives that
// cycle up, after its client timeouts: about 40 s on a quiet or a busy machine, more than a minute
// once on a loaded two-core one. A suite whose program is killed waits that long before its next
// server request; what matters is that the server comes back and runs the clients that follow.
TEST (JackTestServer, AnswersAgainAfterAPlayingClientIsKilledAndPlaysOn)
{
    test_support::JackServer server;
    ASSERT_TRUE (server.isRunning());

    // Another program plays on the server, its outputs connected to the server's playback.
    const auto playing = [] (const juce::String& listed) { return listed.contains ("jack_simple_client:output1"); };
    // The connections as listed once that program plays, or after a minute.
    const auto listedOncePlaying = [&playing] {
        auto listed = test_support::JackServer::listPorts ({ "-c" });
        for (const auto end = juce::Time::getMillisecondCounter() + 60000; ! playing (listed) && juce::Time::getMillisecondCounter() < end;
             listed = test_support::JackServer::listPorts ({ "-c" }))
            juce::Thread::sleep (100);
        return listed;
    };
    juce::ChildProcess client;
    ASSERT_TRUE (client.start (juce::StringArray { "jack_simple_client" }, 0));
    auto listed = listedOncePlaying();
    ASSERT_TRUE (playing (listed)) << listed;

    // Killed while it plays, it never ends its cycle nor closes.
    ASSERT_TRUE (client.kill());
    const auto killed = std::chrono::steady_clock::now();
    listed = test_support::JackServer::listPorts ({ "-c" }, std::chrono::minutes (3));
    const auto silence = std::chrono::duration_cast<std::chrono::seconds> (std::chrono::steady_clock::now() - killed);
    EXPECT_TRUE (listed.contains ("system:playback_1")) << "the server did not answer again within three minutes";
    std::cout << "the server answered again " << silence.count() << " s after its client was killed\n";
    EXPECT_FALSE (playing (listed)) << "the killed client is still listed: " << listed;

    // A client that joins afterwards is run: its outputs are connected as it plays. It ends with
    // the server.
    juce::ChildProcess next;
    ASSERT_TRUE (next.start (juce::StringArray { "jack_simple_client" }, 0));
    listed = listedOncePlaying();
    EXPECT_TRUE (playing (listed)) << listed;
}
