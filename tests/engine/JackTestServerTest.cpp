#include "tests/support/JackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <optional>

namespace
{
bool playing (const juce::String& listed)
{
    return listed.contains ("jack_simple_client:output1");
}

/** The connections of the server this process's clients look for, as listed once another program
    plays on it, or after a minute. */
juce::String listedOncePlaying()
{
    auto listed = test_support::JackServer::listPorts ({ "-c" });
    for (const auto end = juce::Time::getMillisecondCounter() + 60000; ! playing (listed) && juce::Time::getMillisecondCounter() < end;
         listed = test_support::JackServer::listPorts ({ "-c" }))
        juce::Thread::sleep (100);
    return listed;
}
} // namespace

// A program killed while it plays on a test's server (a program that would not quit) never ends
// its cycle nor closes, and the synchronous server may answer nothing for as long as it holds that
// cycle: 40 s on most machines, more than three minutes on another. What the suites rely on is
// that the test's server still ends with the test, and that the next test's server starts and runs
// its clients.
TEST (JackTestServer, AServerWhoseClientWasKilledPlayingEndsWithItsTestAndTheNextOnePlays)
{
    std::optional<test_support::JackServer> server;
    server.emplace();
    ASSERT_TRUE (server->isRunning());

    juce::ChildProcess client;
    ASSERT_TRUE (client.start (juce::StringArray { "jack_simple_client" }, 0));
    ASSERT_TRUE (playing (listedOncePlaying()));
    ASSERT_TRUE (client.kill());

    const auto killed = std::chrono::steady_clock::now();
    server.reset();
    std::cout << "the server ended " << std::chrono::duration_cast<std::chrono::seconds> (std::chrono::steady_clock::now() - killed).count()
              << " s after its client was killed\n";

    test_support::JackServer next;
    ASSERT_TRUE (next.isRunning()) << "no server started after one whose client was killed";
    juce::ChildProcess nextClient;
    ASSERT_TRUE (nextClient.start (juce::StringArray { "jack_simple_client" }, 0));
    const auto listed = listedOncePlaying();
    EXPECT_TRUE (playing (listed)) << listed;
}
