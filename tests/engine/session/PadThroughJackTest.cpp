#include "control/Modifiers.h"
#include "engine/audio/PendrelAudioIO.h"
#include "fx/fx/LimiterKernel.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/engine/session/ClockStamps.h"
#include "tests/engine/session/EngineSessionFixture.h"
#include "tests/support/JackCapture.h"
#include "tests/support/JackServer.h"
#include "tests/support/MessageLoop.h"

#include <cmath>

namespace session_tests
{

// A performer's press from a skin or a MIDI mapping: the pad's address text through the control
// centre into a session playing on JACK; another JACK client hears the pad from the beat on.
TEST_F (EngineSessionFixture, APadAddressedByItsTextStartsOnTheBeatHeardThroughJack)
{
    test_support::JackServer server;
    ASSERT_TRUE (server.isRunning());
    constexpr int unitsPerBeat = 500;   // clock units at 120 BPM, the session's tempo and the clip's
    constexpr int unitsPerBar = 4 * unitsPerBeat;
    const double samplesPerUnit = server.getSampleRate() / 1000.0;

    auto& pad = makeSessionWithARampOn (2, 5);
    auto& s = *session;
    auto* root = s.getAudioProcessor();
    loopOnTheBarWithTheClockRunning (pad);

    marlowfen_engine::PendrelAudioIO io (nullptr, [] (const juce::String& text) { ADD_FAILURE() << text; });
    io.openConfiguration ("<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"system\"/>");
    ASSERT_NE (io.getCurrentDevice(), nullptr);
    test_support::JackCapture capture (server.getName(), 1, 5 * 48000);
    ASSERT_TRUE (capture.connect ("Calderwave:out_1", 0));

    s.startAudio();
    ClockStamps stamps (s.getAudioIO(), capture, root->getMasterClock());
    io.setCallback (&stamps);

    // Press in the first beat of a bar, for a start on the next bar: a loaded machine may hold the
    // message thread for a while, and a press that arrives just after a bar line starts at once.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        const auto n = stamps.size();
        return n > 20 && std::fmod (stamps[n - 1].clockUnits, unitsPerBar) < unitsPerBeat;
    }, 60000));
    const auto atPress = stamps[stamps.size() - 1];
    capture.start();
    control::ControlCommand command;
    ASSERT_TRUE (command.parse ("@ctl[0x8][0x6][][0x21] .= SetLogic(true)")) << "Play on column 3, row 6";
    EXPECT_TRUE (centre.dispatchCommand (command, control::Modifiers()));
    EXPECT_TRUE (pad.isQuantizePending());

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return capture.getNumFramesCaptured() >= 4 * 48000; }, 60000));
    io.setCallback (nullptr);
    s.stopAudio();
    centre.setFirstCommandTarget (nullptr);

    // The next bar on the clock, in its samples, and the frame at which the server played it.
    const auto toBar = unitsPerBar - std::fmod (atPress.clockUnits, unitsPerBar);
    const auto barSample = atPress.clockSamples + (std::int64_t) std::llround (toBar * samplesPerUnit);
    const auto barFrame = stamps.frameTimeOfClockSample (barSample, server.getBlockSize());
    ASSERT_GE (barFrame, 0);

    // The pad's start ramp is silent on the bar's first sample itself; the output limiter plays everything
    // its look-ahead late. JACK's own delay between the clients is whatever separates the frame
    // times the two sides saw, so it needs no assumption here.
    const auto expected = capture.indexOfFrameTime ((std::uint32_t) (barFrame + fx::LimiterKernel::latency + 1));
    ASSERT_GE (expected, 0);
    const auto captured = capture.getChannel (0);
    EXPECT_EQ (pad_tests::firstSoundAt (captured), expected);
    EXPECT_GT (std::abs (captured[(size_t) expected + 2000]), 0.05f) << "the pad keeps playing";
}

} // namespace session_tests
