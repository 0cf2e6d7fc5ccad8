/*
 * Checks sample by sample when a metronome driven by a beat clock starts its clicks and what those
 * clicks contain. Most tests build a MetronomeRig, let play() append the rendered audio to output,
 * then compare it with the samples of MetronomeClicks::make or take the onsets from clickStarts().
 * Since output keeps growing over calls of play(), a test can change the sound or stop the clock
 * at a known position, such as 2 × 512 = 1024 samples, and still examine the whole recording.
 */
#include "engine/tempo/MetronomeAudioProcessor.h"
#include "engine/tempo/MetronomeClicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using marlowfen_engine::BeatClock;
using marlowfen_engine::MetronomeAudioProcessor;
using marlowfen_engine::MetronomeClicks;

namespace metronome_test
{

/** A master clock and a metronome played block by block, as the session plays them: the clock
    advances over the block, then the metronome adds its clicks to the silent output. */
struct MetronomeRig
{
    // Declared before the metronome, which is given its address, so that it is destroyed after it.
    BeatClock clock;
    MetronomeAudioProcessor metronome;
    double rate;
    int blockSize;
    std::vector<float> output;   // channel 0 of every block so far

    MetronomeRig (double sampleRate, double bpm, int block = 512) : rate (sampleRate), blockSize (block)
    {
        clock.setSampleRate (rate);
        clock.setBpm (bpm);
        clock.start (0.0);
        metronome.setBeatClock (&clock);
        metronome.setEnabled (true, 3);
        metronome.prepareToPlay (rate, blockSize);
    }

    void play (int numBlocks)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < numBlocks; ++b)
        {
            buffer.clear();
            clock.advance (blockSize);
            metronome.processBlock (buffer, midi);
            // A failed ASSERT returns from play() only, so the calling test goes on with a shorter
            // output.
            ASSERT_EQ (buffer.getSample (0, blockSize / 2), buffer.getSample (1, blockSize / 2));
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
    }

    /** Where clicks start: a sound after at least 1000 silent samples (or at the start). */
    std::vector<int> clickStarts() const
    {
        std::vector<int> starts;
        int silent = 1000;
        for (int i = 0; i < (int) output.size(); ++i)
        {
            if (output[(size_t) i] != 0.0f && silent >= 1000)
                starts.push_back (i);
            // Zero samples inside a click make only a short run that the next sound resets, so one
            // click is not counted twice. In turn, clicks with fewer than 1000 silent samples
            // between them merge into one start.
            silent = output[(size_t) i] == 0.0f ? silent + 1 : 0;
        }
        return starts;
    }
};

} // namespace metronome_test

using namespace metronome_test;

TEST (MetronomeAudioProcessor, ClicksStartAtTheExactBeatSamples)
{
    struct Case
    {
        double rate, bpm;
        double samplesPerBeat;
    };
    for (const auto& c : { Case { 44100.0, 120.0, 22050.0 }, Case { 48000.0, 90.0, 32000.0 },
                           Case { 44100.0, 133.0, 44100.0 * 60.0 / 133.0 } })
    {
        MetronomeRig rig (c.rate, c.bpm);
        rig.play (700);
        const auto starts = rig.clickStarts();
        ASSERT_GE (starts.size(), 8u) << c.bpm;
        // Both sides are whole numbers, so the tolerance of 0.5 demands the exact sample. At 133
        // BPM a beat is about 19894.74 samples and click 2 must start at 39789; adding up a beat
        // length rounded to 19895 would give 39790.
        for (size_t k = 0; k < starts.size(); ++k)
            EXPECT_NEAR (starts[k], std::round ((double) k * c.samplesPerBeat), 0.5) << c.bpm << " BPM, click " << k;
    }
}

TEST (MetronomeAudioProcessor, BeepClickContinuesOverFollowingBlocksUntilComplete)
{
    MetronomeRig rig (44100.0, 120.0);
    // 50 blocks are 25600 samples, which reach past beat 1 at 22050, so the whole gap between the
    // two clicks is on record.
    rig.play (50);
    const auto beep = MetronomeClicks::make (0, true);   // the first beat of the span is an accent
    for (int i = 0; i < beep.getNumSamples(); ++i)
        ASSERT_EQ (rig.output[(size_t) i], beep.getSample (0, i)) << i;
    for (int i = beep.getNumSamples(); i < 22050; ++i)
        ASSERT_EQ (rig.output[(size_t) i], 0.0f) << i;
}

TEST (MetronomeAudioProcessor, AccentsFallOnEveryFourthOrSixteenthBeat)
{
    for (const auto& [accentIndex, every] : { std::pair { 5, 4 }, std::pair { 7, 16 } })
    {
        MetronomeRig rig (44100.0, 120.0);
        rig.metronome.setAccentIndex (accentIndex);
        // 1500 blocks are 768000 samples, or 34.8 beats of 22050: clicks 0 to 34, enough for two
        // full cycles of 16.
        rig.play (1500);
        const auto accentLevel = MetronomeClicks::make (0, true).getSample (0, 0);
        const auto normalLevel = MetronomeClicks::make (0, false).getSample (0, 0);
        const auto starts = rig.clickStarts();
        ASSERT_GE ((int) starts.size(), 2 * every);
        for (size_t k = 0; k < starts.size(); ++k)
            EXPECT_EQ (rig.output[(size_t) starts[k]], k % (size_t) every == 0 ? accentLevel : normalLevel) << k;
    }
}

TEST (MetronomeAudioProcessor, NewSoundWaitsForTheNextClick)
{
    MetronomeRig rig (44100.0, 120.0);
    rig.metronome.setAccentIndex (5);
    rig.play (2);   // the first click is playing
    rig.metronome.setSound (2);
    rig.play (100);

    const auto oldClick = MetronomeClicks::make (0, true);
    for (int i = 0; i < oldClick.getNumSamples(); ++i)
        ASSERT_EQ (rig.output[(size_t) i], oldClick.getSample (0, i)) << i;
    const auto starts = rig.clickStarts();
    ASSERT_GE (starts.size(), 2u);
    // With accent index 5 the accents fall on clicks 0, 4, 8 and so on, so click 1 is compared
    // with the normal form of sound 2.
    EXPECT_EQ (rig.output[(size_t) starts[1]], MetronomeClicks::make (2, false).getSample (0, 0));
}

TEST (MetronomeAudioProcessor, StoppedClockLetsTheClickFinishAndStartsNoOther)
{
    MetronomeRig rig (44100.0, 120.0);
    rig.play (2);
    rig.clock.stop();
    // The rig goes on calling advance() on the stopped clock. These 102400 samples would hold four
    // more beats, from 22050 to 88200, if it still ran.
    rig.play (200);
    const auto click = MetronomeClicks::make (0, true);
    EXPECT_EQ (rig.clickStarts(), std::vector<int> { 0 });
    EXPECT_EQ (rig.output[(size_t) click.getNumSamples() - 1], click.getSample (0, click.getNumSamples() - 1));
}

TEST (MetronomeAudioProcessor, ClicksAreResampledToTheDeviceRate)
{
    MetronomeAudioProcessor metronome;
    metronome.prepareToPlay (48000.0, 512);
    // 4062 samples at 44.1 kHz become 4062 × 48000 / 44100 ≈ 4421 at 48 kHz, and the resampled
    // click is 32 samples longer than that.
    EXPECT_EQ (metronome.getClickLength (false), 4421 + 32);
    metronome.prepareToPlay (44100.0, 512);
    EXPECT_EQ (metronome.getClickLength (false), 4062);
    EXPECT_EQ (metronome.getClickLength (true), 3921);
}

TEST (MetronomeAudioProcessor, SilentWithoutClockRateOrTempo)
{
    MetronomeRig rig (44100.0, 0.0);   // a clock at tempo 0 stands still: no grid
    rig.play (100);
    EXPECT_TRUE (rig.clickStarts().empty());

    MetronomeRig released (44100.0, 120.0);
    // The rig has already prepared the metronome and its clock runs at 120 BPM, so the silence
    // comes from the release alone.
    released.metronome.releaseResources();
    released.play (100);
    EXPECT_TRUE (released.clickStarts().empty());
}

// Sounds chosen on the message thread while the audio thread clicks at a fast tempo.
TEST (MetronomeAudioProcessor, SoundChangesWhileClicking)
{
    MetronomeRig rig (44100.0, 400.0, 256);
    std::atomic<bool> done { false };
    std::thread chooser ([&] {
        for (int i = 0; ! done.load(); ++i)
            rig.metronome.setSound (i % 5);
    });
    rig.play (3000);
    done = true;
    // Must come before the rig and the thread object go out of scope: the chooser uses the rig by
    // reference, and destroying a joinable std::thread ends the program.
    chooser.join();
    // A loose bound: 3000 × 256 samples at 6615 per beat hold 117 beats.
    EXPECT_GT (rig.clickStarts().size(), 50u);
}

TEST (MetronomeAudioProcessor, EveryBeatClicksWhateverTheBlockSize)
{
    // At 128 BPM and 44.1 kHz a beat is 20671.875 samples: with small blocks some beats fall in
    // the last half-sample of a block.
    const auto samplesPerBeat = 44100.0 * 60.0 / 128.0;
    for (const int block : { 64, 100, 512 })
    {
        MetronomeRig rig (44100.0, 128.0, block);
        const auto blocks = (int) (43 * samplesPerBeat / block);
        rig.play (blocks);
        std::vector<int> beats;
        // Beat positions round to the nearest sample. Beat 1 at 20671.875 gives 20672 = 323 × 64,
        // so with blocks of 64 the beat lies in the last block before that boundary but its
        // rounded sample is the first of the next one.
        for (int k = 0; std::floor (k * samplesPerBeat + 0.5) < blocks * block; ++k)
            beats.push_back ((int) std::floor (k * samplesPerBeat + 0.5));
        const auto starts = rig.clickStarts();
        // Equal counts rule out both a beat lost at a block boundary and one clicked twice; only
        // then can the loop pair starts with beats by index.
        ASSERT_EQ (starts.size(), beats.size()) << block << " frames";
        for (size_t k = 0; k < beats.size(); ++k)
            EXPECT_NEAR (starts[k], beats[k], 1) << block << " frames, click " << k;
    }
}
