/*
 * Feeds blocks of ones through gain, volume and balance processors, so that each output sample is
 * the gain applied to it and the output as a whole is a gain curve. The tests read from that curve
 * where a change starts, where it ends and how steep it is. A processor keeps its gain from one
 * run to the next, so a run made before a change settles it and a run made after shows the ramp.
 */
#include "ombra/AlignedAudioBuffer.h"
#include "ombra/GainStageAudioProcessor.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

/** Runs blocks of ones through a processor and returns all output samples of channel ch. */
std::vector<float> runOnes (ombra::OmbraAudioProcessor& processor, int blocks, int blockSize, int ch = 0)
{
    ombra::AlignedAudioBuffer buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<float> out;
    for (int b = 0; b < blocks; ++b)
    {
        // Processing is in place, so the ones are written again for each block; otherwise the
        // gains of successive blocks would multiply.
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getBuffer().getWritePointer (c), 1.0f, blockSize);
        processor.processBlock (buffer.getBuffer(), midi);
        out.insert (out.end(), buffer.getBuffer().getReadPointer (ch), buffer.getBuffer().getReadPointer (ch) + blockSize);
    }
    return out;
}

/** The largest jump between neighbouring samples of a gain curve. */
float largestStep (const std::vector<float>& curve)
{
    // An empty curve or a single sample gives 0. A NaN difference leaves the maximum as it was, so
    // finite values have to be checked apart from this.
    float step = 0.0f;
    for (size_t i = 1; i < curve.size(); ++i)
        step = std::max (step, std::abs (curve[i] - curve[i - 1]));
    return step;
}

TEST (GainStageAudioProcessor, AChangeRampsOverOneBlockWithoutAStep)
{
    ombra::GainStageAudioProcessor stage (2, 2.0f, 0.0f);
    runOnes (stage, 1, 256);
    stage.setGain (0.0f);
    const auto curve = runOnes (stage, 2, 256);

    // Sample i of the ramp has gain 1 - i / 256: the block starts at the old gain, its last sample
    // is still 1/256, and the target is met on the first sample of the next block.
    EXPECT_EQ (curve[0], 1.0f);
    EXPECT_NEAR (curve[255], 1.0f / 256.0f, 1e-6f);
    EXPECT_EQ (curve[256], 0.0f);
    EXPECT_EQ (curve.back(), 0.0f);
    EXPECT_LE (largestStep (curve), 1.0f / 256.0f + 1e-6f);
}

TEST (GainStageAudioProcessor, NormalisedGainInsideTheRange)
{
    ombra::GainStageAudioProcessor stage (2, 2.0f, 0.0f);
    // The range runs from 0 to 2, so 0.5 lands on gain 1, which the stage already has: the very
    // first block is flat, with no ramp.
    stage.setNormalisedGain (0.5f);
    EXPECT_EQ (stage.getGain(), 1.0f);
    EXPECT_EQ (runOnes (stage, 1, 64)[10], 1.0f);

    stage.setNormalisedGain (1.0f);
    EXPECT_EQ (stage.getGain(), 2.0f);
    EXPECT_EQ (stage.getNormalisedGain(), 1.0f);
    const auto curve = runOnes (stage, 2, 64);
    EXPECT_EQ (curve.back(), 2.0f);
    EXPECT_LE (largestStep (curve), 1.0f / 64.0f + 1e-6f);
}

TEST (GainStageAudioProcessor, ZeroOrNegativeOrNaNGainsSilence)
{
    for (float gain : { 0.0f, -1.0f, std::nanf ("") })
    {
        ombra::GainStageAudioProcessor stage (2, 2.0f, 0.0f);
        stage.setGain (gain);
        // This block holds the ramp down from 1 and is thrown away; from the next one on, silence
        // must be exact. A NaN that reached the samples would fail too, as it equals nothing.
        runOnes (stage, 1, 64);
        const auto curve = runOnes (stage, 2, 64, 1);
        EXPECT_EQ (curve.front(), 0.0f) << gain;
        EXPECT_EQ (curve.back(), 0.0f) << gain;
    }
}

TEST (GainStageAudioProcessor, OnlyARealChangeSendsAChangeMessage)
{
    struct Counter : juce::ChangeListener
    {
        int changes = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    } counter;

    ombra::VolumeStageAudioProcessor volume (2);
    volume.addChangeListener (&counter);
    volume.setVolume (1.0f);
    // Change messages arrive through the message loop, so it has to run before a count of zero
    // proves anything.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (counter.changes, 0);
    volume.setVolume (0.5f);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return counter.changes == 1; }));
    EXPECT_EQ (volume.getVolume(), 0.5f);
    volume.removeChangeListener (&counter);
}

TEST (BalanceAudioProcessor, PositionsGiveChannelGains)
{
    struct Case { float position, left, right; };
    // Each side stays at 1 up to the middle and falls in a straight line beyond it: at 0.25 the
    // right gain is 2 * 0.25 = 0.5 and the left remains 1. NaN silences both.
    for (const auto& c : { Case { 0.5f, 1.0f, 1.0f }, Case { 0.25f, 1.0f, 0.5f }, Case { 1.0f, 0.0f, 1.0f },
                           Case { 0.0f, 1.0f, 0.0f }, Case { std::nanf (""), 0.0f, 0.0f } })
    {
        ombra::BalanceAudioProcessor balance;
        balance.setBalance (c.position);
        const auto left = runOnes (balance, 2, 128, 0);
        // A run returns one channel and uses up the ramp, so the right side gets a fresh
        // processor.
        ombra::BalanceAudioProcessor other;
        other.setBalance (c.position);
        const auto right = runOnes (other, 2, 128, 1);
        EXPECT_EQ (left.back(), c.left) << c.position;
        EXPECT_EQ (right.back(), c.right) << c.position;
        EXPECT_EQ (left.front(), 1.0f) << "the first block ramps from the old gain";
        EXPECT_LE (largestStep (left), 1.0f / 128.0f + 1e-6f);
    }
}

TEST (BalanceAudioProcessor, PositionFromAGainRatio)
{
    struct Case { float ratio; bool leftOverRight; float position; };
    // Up to 1 the position is half the ratio, above it 1 - 1 / (2 * ratio): a ratio of 2 gives
    // 0.75, where the balance has left 0.5 and right 1. The flag turns the ratio round and so
    // mirrors the position, 0.75 becoming 0.25.
    for (const auto& c : { Case { 1.0f, false, 0.5f }, Case { 0.5f, false, 0.25f }, Case { 0.0f, false, 0.0f },
                           Case { 2.0f, false, 0.75f }, Case { 0.0f, true, 1.0f }, Case { 0.5f, true, 0.75f },
                           Case { 2.0f, true, 0.25f } })
        EXPECT_FLOAT_EQ (ombra::BalanceAudioProcessor::balanceFromGainRatio (c.ratio, c.leftOverRight), c.position)
            << c.ratio << " " << c.leftOverRight;
}

} // namespace
