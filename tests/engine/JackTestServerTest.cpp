#include "tests/support/JackServer.h"

#include <gtest/gtest.h>

// The private server the JACK suites play on runs its clients in step: a client that ends without
// closing takes the cycle it was in with it, and the server answers nothing until it gives that
// cycle up. The suites wait a minute for what they check; the server must be back well within it.
TEST (JackTestServer, AnswersAgainWithinAMinuteOfAPlayingClientKilledAndPlaysOn)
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
    listed = test_support::JackServer::listPorts ({ "-c" });
    EXPECT_TRUE (listed.contains ("system:playback_1")) << "the server did not answer again within a minute";
    EXPECT_FALSE (playing (listed)) << "the killed client is still listed: " << listed;

    // A client that joins afterwards is run: its outputs are connected as it plays. It ends with
    // the server.
    juce::ChildProcess next;
    ASSERT_TRUE (next.start (juce::StringArray { "jack_simple_client" }, 0));
    listed = listedOncePlaying();
    EXPECT_TRUE (playing (listed)) << listed;
}
