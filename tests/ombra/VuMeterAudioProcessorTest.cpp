/*
 * Feeds a level meter a single click followed by silence and checks how level, peak and clip flag
 * decay over time. Time here is counted in processed samples, so the number of blocks sets the
 * seconds and nothing sleeps. Successive feeds continue the same meter state, which is why later
 * checks in a test depend on the durations fed before them.
 */
#include "ombra/AlignedAudioBuffer.h"
#include "ombra/VuMeterAudioProcessor.h"

#include <gtest/gtest.h>

namespace vu_meter_test
{

constexpr double rate = 48000.0;

/** Feeds the meter blocks of 256 samples: the first sample of the first block is the click,
    everything else silence, for the given number of seconds. */
void feedClickThenSilence (ombra::VuMeterAudioProcessor& meter, float click, double seconds)
{
    ombra::AlignedAudioBuffer block (2, 256);
    juce::MidiBuffer midi;
    // The duration is rounded to whole blocks: 0.4 s is 19200 samples, or 75 blocks, and 0.05 s
    // becomes 9 blocks, or 0.048 s.
    const auto blocks = juce::roundToInt (seconds * rate / 256.0);
    for (int b = 0; b < blocks; ++b)
    {
        // Cleared on each pass, so the click of the first block is not repeated in the second.
        block.getBuffer().clear();
        if (b == 0)
            for (int c = 0; c < 2; ++c)
                block.getBuffer().setSample (c, 0, click);
        meter.processBlock (block.getBuffer(), midi);
    }
}

TEST (VuMeterAudioProcessor, ReleaseHalvesTheLevelEveryHalfLifeAndHoldsThePeak)
{
    // The tests show the three times at work: a half-life of 0.4 s, a peak hold of 0.8 s and a
    // clip hold of 2 s.
    ombra::VuMeterAudioProcessor meter (2, 0.4f, 0.8f, 2.0f);
    meter.prepareToPlay (rate, 256);

    feedClickThenSilence (meter, 0.5f, 0.4);
    EXPECT_NEAR (meter.getLevel (0), 0.25f, 0.01f);
    EXPECT_FLOAT_EQ (meter.getPeak (0), 0.5f);

    // A click of 0 is plain silence. A second half-life takes the level from 0.25 to 0.125.
    feedClickThenSilence (meter, 0.0f, 0.4);
    EXPECT_NEAR (meter.getLevel (-1), 0.125f, 0.01f);

    // The total is now 159 blocks, about 0.848 s. That is past the 0.8 s hold, so the peak has
    // dropped to the level.
    feedClickThenSilence (meter, 0.0f, 0.05);
    EXPECT_FLOAT_EQ (meter.getPeak (1), meter.getLevel (1));
}

TEST (VuMeterAudioProcessor, ClipHoldsForTwoSecondsAfterTheClippingChunk)
{
    ombra::VuMeterAudioProcessor meter (2, 0.4f, 0.8f, 2.0f);
    meter.prepareToPlay (rate, 256);

    // This duration comes to exactly one block. The negative full-scale click must read as level
    // 1.0 and set the clip flag, so the sign does not matter.
    feedClickThenSilence (meter, -1.0f, 256.0 / rate);
    EXPECT_FLOAT_EQ (meter.getLevel (0), 1.0f);
    EXPECT_TRUE (meter.getClip (-1));

    // 356 blocks, about 1.9 s, stay inside the 2 s hold; the next 0.2 s goes beyond it.
    feedClickThenSilence (meter, 0.0f, 1.9);
    EXPECT_TRUE (meter.getClip (0));
    feedClickThenSilence (meter, 0.0f, 0.2);
    EXPECT_FALSE (meter.getClip (0));
}

TEST (VuMeterAudioProcessor, NaNInputReadsAsSilenceAndReleaseClearsEverything)
{
    ombra::VuMeterAudioProcessor meter (2, 0.4f, 0.8f, 2.0f);
    meter.prepareToPlay (rate, 256);
    feedClickThenSilence (meter, std::nanf (""), 0.1);
    EXPECT_EQ (meter.getLevel (-1), 0.0f);

    feedClickThenSilence (meter, 1.5f, 0.1);
    meter.releaseResources();
    EXPECT_EQ (meter.getLevel (-1), 0.0f);
    EXPECT_FALSE (meter.getClip (-1));
}

TEST (VuMeterAudioProcessor, ARateChangeKeepsTheHoldTimeInSeconds)
{
    ombra::VuMeterAudioProcessor meter (2, 0.4f, 0.8f, 2.0f);
    meter.prepareToPlay (44100.0, 256);
    ombra::AlignedAudioBuffer block (2, 256);
    juce::MidiBuffer midi;
    block.getBuffer().setSample (0, 0, 0.5f);
    meter.processBlock (block.getBuffer(), midi);

    // The hold of 0.8 s is 35280 samples at the old rate and 70560 at the new one. The loop below
    // feeds 241 blocks, or 61696 samples, which lies between the two.
    meter.prepareToPlay (88200.0, 256);
    block.getBuffer().clear();
    // 0.7 s at the new rate: still inside the 0.8 s hold, which would have run out had the
    // remaining samples not doubled.
    for (int i = 0; i < juce::roundToInt (0.7 * 88200 / 256); ++i)
        meter.processBlock (block.getBuffer(), midi);
    EXPECT_FLOAT_EQ (meter.getPeak (0), 0.5f);
}

TEST (VuMeterAudioProcessor, MeterScaleTable)
{
    struct Case { double level, expected; };
    // From -20 dB upwards the values follow 0.85 * (dB * 0.025 + 1): 0.1 is -20 dB and gives 0.85
    // * 0.5 = 0.425. That line would be negative at -60 dB, where 0.02125 is expected instead, so
    // the scale is flatter near the bottom. Zero, negative, NaN and -80 dB input all give 0.
    const Case cases[] = {
        { 0.0, 0.0 }, { -1.0, 0.0 }, { std::nan (""), 0.0 }, { 0.0001, 0.0 },
        { 0.001, 0.02125 }, { 0.1, 0.425 }, { 1.0, 0.85 }, { 2.0, 0.85 * (6.0206 * 0.025 + 1.0) },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (ombra::VuMeterAudioProcessor::toMeterScale (c.level), c.expected, 1e-4) << c.level;
}

} // namespace vu_meter_test
