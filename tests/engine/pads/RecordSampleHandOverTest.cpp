#include "engine/pads/RecordSampleAudioProcessor.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace pad_tests
{

/** A parameter listener that stays in its call until the audio thread has rendered more blocks,
    as a slow user interface would; it notes whether the audio thread got on meanwhile. */
struct WaitingListener : ombra::OmbraAudioProcessor::Listener
{
    std::atomic<int>& blocks;
    std::atomic<int> calls { 0 }, callsThatSawAudio { 0 };

    explicit WaitingListener (std::atomic<int>& renderedBlocks) : blocks (renderedBlocks) {}

    void audioProcessorParameterChanged (ombra::OmbraAudioProcessor*, int, float) override
    {
        ++calls;
        const auto before = blocks.load();
        for (int i = 0; i < 20000 && blocks.load() < before + 3; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        if (blocks.load() >= before + 3)
            ++callsThatSawAudio;
    }
};

TEST (RecordSampleHandOver, TheAudioThreadRendersWhileListenersHearOfAStartAndAStop)
{
    constexpr int block = 120;
    marlowfen_engine::BeatClock clock;
    clock.setSampleRate (rate);
    clock.setBpm (120.0);
    marlowfen_engine::PadAudioProcessor pad { "Column1Pad1", false };
    pad.setBeatClock (&clock);
    pad.prepareToPlay (rate, block);
    marlowfen_engine::RecordSampleAudioProcessor recorder;
    recorder.setBeatClock (&clock);
    recorder.prepareToPlay (rate, block);
    clock.start (0.0);

    std::atomic<int> blocks { 0 };
    std::atomic<bool> running { true };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        while (running.load())
        {
            buffer.clear();
            clock.advance (block);
            recorder.processBlock (buffer, midi);
            ++blocks;
            // At about a device's pace, so the take cannot end by itself (and tell its listeners
            // from this thread) before the message thread stops it.
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    WaitingListener listener (blocks);
    recorder.addListener (&listener);
    ASSERT_TRUE (recorder.prepareRecording (&pad, new juce::MemoryOutputStream(), 16, false));
    EXPECT_TRUE (recorder.startRecording (&pad));
    recorder.stopRecording();
    recorder.reset();
    // Notices posted to the message thread are heard while the audio thread still runs.
    test_support::runPostedMessages();
    recorder.removeListener (&listener);

    running.store (false);
    audio.join();
    EXPECT_GE (listener.calls.load(), 3);
    EXPECT_EQ (listener.callsThatSawAudio.load(), listener.calls.load());
}

} // namespace pad_tests
