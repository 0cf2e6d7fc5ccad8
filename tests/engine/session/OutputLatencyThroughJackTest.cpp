#include "engine/audio/PendrelAudioIO.h"
#include "fx/fx/LimiterKernel.h"
#include "tests/engine/session/EngineSessionFixture.h"
#include "tests/support/JackServer.h"
#include "tests/support/MessageLoop.h"

#include <cmath>

namespace session_tests
{

namespace output_latency_through_jack_test
{
/** The playback latency the server reports for one of its ports, in frames; -1 when it lists none. */
int playbackLatencyOf (const juce::String& port)
{
    const auto listed = juce::StringArray::fromLines (test_support::JackServer::listPorts ({ "-l" }));
    for (int i = listed.indexOf (port) + 1; i > 0 && i < listed.size() && listed[i].startsWithChar ('\t'); ++i)
        if (listed[i].contains ("playback latency"))
            return listed[i].fromFirstOccurrenceOf ("[", false, false).trim().getIntValue();
    return -1;
}

/** Runs a JACK tool on the test's server; true when it succeeded. */
bool runs (const juce::StringArray& command)
{
    juce::ChildProcess tool;
    return tool.start (command) && tool.waitForProcessToFinish (60000) && tool.getExitCode() == 0;
}
} // namespace output_latency_through_jack_test

using namespace output_latency_through_jack_test;

// The session as the program plays it, on a JACK server: the picture (and Link) are told how late
// the output is heard, the server's playback latency with the limiter's look-ahead, and follow it
// as the output's ports are disconnected (the look-ahead alone: no playback port hears it) and
// connected again. The server reports a client's latency from its connections, which it makes and
// changes while the device runs.
TEST_F (EngineSessionFixture, TheOutputLatencyIsTheServersPlaybackLatencyAndFollowsTheConnections)
{
    test_support::JackServer server (48000, 512);
    ASSERT_TRUE (server.isRunning());
    const auto playback = playbackLatencyOf ("system:playback_1");
    ASSERT_GT (playback, 0) << "the server reports no playback latency";
    auto& s = makeSession();
    marlowfen_engine::PendrelAudioIO io (nullptr, [] (const juce::String& text) { ADD_FAILURE() << text; });
    io.openConfiguration ("<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"system\"/>");
    ASSERT_NE (io.getCurrentDevice(), nullptr);
    s.startAudio();
    io.setCallback (&s.getAudioIO());
    auto& root = *s.getAudioProcessor();

    const auto connections = [] (const char* tool) {
        return runs ({ tool, "Calderwave:out_1", "system:playback_1" }) && runs ({ tool, "Calderwave:out_2", "system:playback_2" });
    };
    struct Step
    {
        const char* tool; // what changes the connections first; null: nothing, as the device started
        int latency;      // what the session then says, in samples
    };
    const Step steps[] = { { nullptr, fx::LimiterKernel::latency + playback },
                           { "jack_disconnect", fx::LimiterKernel::latency },
                           { "jack_connect", fx::LimiterKernel::latency + playback } };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.tool != nullptr ? step.tool : "started");
        if (step.tool != nullptr)
            ASSERT_TRUE (connections (step.tool));
        const auto expectedMs = step.latency * 1000.0 / server.getSampleRate();
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return std::abs (root.getOutputLatencyMs() - expectedMs) < 1.0e-6; }, 60000))
            << "the session says " << root.getOutputLatencyMs() << " ms, not " << expectedMs << " ms";
    }

    io.setCallback (nullptr);
    s.stopAudio();
    EXPECT_EQ (root.getOutputLatencyMs(), 0.0) << "a latency is told while no device runs";
}

} // namespace session_tests
