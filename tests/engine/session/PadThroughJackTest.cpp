#include "control/Modifiers.h"
#include "engine/audio/PendrelAudioIO.h"
#include "fx/fx/LimiterKernel.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/engine/session/EngineSessionFixture.h"
#include "tests/support/JackCapture.h"
#include "tests/support/JackServer.h"
#include "tests/support/MessageLoop.h"

#include <cmath>

namespace session_tests
{

/** Wraps the session's device callback and notes, for every block, the server's frame time of its
    cycle beside the session clock's sample count and position before the block moves it on, so a
    captured frame can be traced back to the clock. The notes live in memory reserved up front. */
class ClockStamps : public juce::AudioIODeviceCallback
{
public:
    struct Stamp
    {
        std::uint32_t frameTime;
        std::int64_t clockSamples;
        double clockUnits;
    };

    ClockStamps (juce::AudioIODeviceCallback& wrapped, const test_support::JackCapture& server,
                 const marlowfen_engine::BeatClock& beatClock)
        : inner (wrapped), capture (server), clock (beatClock), stamps (20000)
    {
    }

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override
    {
        const auto n = count.load (std::memory_order_relaxed);
        if (n < stamps.size())
        {
            stamps[n] = { capture.getCycleFrameTime(), clock.getSampleCount(), clock.getPositionUnits() };
            count.store (n + 1, std::memory_order_release);
        }
        inner.audioDeviceIOCallbackWithContext (inputs, numInputs, outputs, numOutputs, numSamples, context);
    }

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override { inner.audioDeviceAboutToStart (device); }
    void audioDeviceStopped() override { inner.audioDeviceStopped(); }

    /** Any thread: the notes written so far. */
    size_t size() const noexcept { return count.load (std::memory_order_acquire); }
    const Stamp& operator[] (size_t i) const noexcept { return stamps[i]; }

    /** The server's frame time at which the clock had counted the given number of samples, or -1
        when no block covered it. */
    std::int64_t frameTimeOfClockSample (std::int64_t clockSample, int blockSize) const
    {
        for (size_t i = 0; i < size(); ++i)
            if (clockSample >= stamps[i].clockSamples && clockSample < stamps[i].clockSamples + blockSize)
                return (std::int64_t) stamps[i].frameTime + (clockSample - stamps[i].clockSamples);
        return -1;
    }

private:
    juce::AudioIODeviceCallback& inner;
    const test_support::JackCapture& capture;
    const marlowfen_engine::BeatClock& clock;
    std::vector<Stamp> stamps;
    std::atomic<size_t> count { 0 };
};

// A performer's press from a skin or a MIDI mapping: the pad's address text through the control
// centre into a session playing on JACK; another JACK client hears the pad from the beat on.
TEST_F (EngineSessionFixture, APadAddressedByItsTextStartsOnTheBeatHeardThroughJack)
{
    test_support::JackServer server;
    ASSERT_TRUE (server.isRunning());
    constexpr int unitsPerBeat = 500;   // clock units at 120 BPM, the session's tempo and the clip's
    constexpr int unitsPerBar = 4 * unitsPerBeat;
    const double samplesPerUnit = server.getSampleRate() / 1000.0;

    auto options = makeOptions();
    options.makePadProcessor = [] (const juce::String& name, bool) -> marlowfen_engine::PadProcessor* {
        return new marlowfen_engine::PadAudioProcessor (name, false);
    };
    auto& s = makeSession (std::move (options));
    centre.setFirstCommandTarget (&s);
    auto& pad = *s.getPad (2, 5);
    static_cast<marlowfen_engine::PadAudioProcessor*> (pad.getAudioProcessor())
        ->setSource (pad_tests::makeRampClip (4 * pad_tests::beatSamples), 120.0, 4);
    pad.setSourceReady (true);
    pad.setPlayModeId (marlowfen_engine::PadAudioProcessor::loopMode);
    pad.setQuantizeValue (4.0);

    auto* root = s.getAudioProcessor();
    root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activeColumns, 1.0f, false);
    root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
    root->setMasterVolume (1.0f);
    s.setClockStopped (false);
    root->getMasterClock().start (0.0);

    marlowfen_engine::PendrelAudioIO io (nullptr, [] (const juce::String& text) { ADD_FAILURE() << text; });
    io.openConfiguration ("<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"system\"/>");
    ASSERT_NE (io.getCurrentDevice(), nullptr);
    test_support::JackCapture capture (server.getName(), 1, 5 * 48000);
    ASSERT_TRUE (capture.connect ("JUCEJack:out_1", 0));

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
