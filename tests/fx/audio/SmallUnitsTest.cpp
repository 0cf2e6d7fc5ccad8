/*
 * Feeds a constant signal to three small units, so that whatever varies in the output was made by
 * the unit. runConstant prepares the unit, processes it block by block under the allocation guard
 * and returns both channels; the settings are made before that call. The tremolo is judged by its
 * gain at chosen samples, the noise by its statistics and the crusher by the exact steps it rounds
 * to.
 */
#include "fx/audio/BitCrusherUnit.h"
#include "fx/audio/NoiseUnit.h"
#include "fx/audio/TremoloUnit.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace
{

/** Runs a unit over a stereo signal that is `value` everywhere, in blocks; returns both channels. */
std::array<std::vector<float>, 2> runConstant (audio::Unit& unit, float value, int total, int blockSize = 256)
{
    unit.prepare ({ 48000.0, blockSize });
    std::array<std::vector<float>, 2> out;
    juce::AudioBuffer<float> buffer (2, blockSize);
    audio::ProcessBuffer<float> view;
    test_support::AllocationGuard::resetViolations();
    // The length is rounded up to whole blocks: a total of 4800 with blocks of 256 runs 19 blocks
    // and returns 4864 samples.
    for (int start = 0; start < total; start += blockSize)
    {
        // The unit works in place, so the input has to be written again before each block.
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, blockSize);
        view.view (buffer);
        {
            test_support::AllocationGuard::ScopedRealTimeSection realTime;
            unit.process (view);
        }
        for (int c = 0; c < 2; ++c)
            out[(size_t) c].insert (out[(size_t) c].end(), buffer.getReadPointer (c), buffer.getReadPointer (c) + blockSize);
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    return out;
}

TEST (TremoloUnit, DepthZeroIsUnityAndASquareSwitchesWithinOneSubBlock)
{
    audio::TremoloUnit still (2);
    still.setDepth (0.0);
    const auto unchanged = runConstant (still, 0.7f, 4800);
    for (auto v : unchanged[0])
        ASSERT_EQ (v, 0.7f);

    // 10 Hz square at full depth: off for the first half of each 4800-sample period, on for the
    // second, each change ramped over one 32-sample sub-block.
    audio::TremoloUnit square (2);
    square.setDepth (1.0);
    square.setRate (10.0);
    const auto out = runConstant (square, 1.0f, 4800 * 3)[1];
    // With a period of 4800 samples, 1200 is the middle of the silent half and 3600 the middle of
    // the open one, both far from the ramps.
    EXPECT_EQ (out[1200], 0.0f);
    EXPECT_EQ (out[3600], 1.0f);
    EXPECT_EQ (out[4800 + 1200], 0.0f);
    // The input is 1, so the output is the gain itself and values strictly between 0 and 1 belong
    // to ramps. The 14400 samples asked for become 14592, which takes in the seventh change, at
    // 14400.
    int between = 0;
    for (auto v : out)
        between += v > 0.0f && v < 1.0f ? 1 : 0;
    // From the starting gain of 1 down, then six half periods: seven changes.
    EXPECT_LE (between, 7 * 32) << "each change within one sub-block";
    EXPECT_GE (between, 6 * 31);

    audio::TremoloUnit inverted (2);
    inverted.setDepth (1.0);
    inverted.setRate (10.0);
    inverted.setInvert (true);
    EXPECT_EQ (runConstant (inverted, 1.0f, 4800)[0][1200], 1.0f);
}

TEST (NoiseUnit, WithoutDrySignalOnlyBandPassedNoiseRemainsAndChannelsDiffer)
{
    audio::NoiseUnit noise (2);
    noise.setCentreFrequency (1000.0);
    noise.setQ (2.0);
    const auto out = runConstant (noise, 1.0f, 48000);
    // A constant input has a mean of 1. A mean near 0 therefore shows that neither the dry signal
    // nor an offset got through.
    const auto mean = std::accumulate (out[0].begin(), out[0].end(), 0.0) / (double) out[0].size();
    double power = 0.0;
    for (auto v : out[0])
        power += v * v;
    EXPECT_NEAR (mean, 0.0, 0.01) << "the dry 1.0 is gone and the band-pass removed the noise's offset";
    EXPECT_GT (power / (double) out[0].size(), 1e-4);
    EXPECT_NE (out[0], out[1]);
}

TEST (BitCrusherUnit, HoldsQuantisesAndMixesWithTheDryCopy)
{
    audio::BitCrusherUnit crusher (2);
    crusher.setMix (1.0);
    crusher.setRate (48000.0);
    crusher.setBits (8);
    // Rate equal to the sample rate: each sample is held for one sample, after the first.
    const auto zeros = runConstant (crusher, 0.0f, 256)[0];
    // The first sample comes out before a value has been taken and held, so it is still 0.
    EXPECT_EQ (zeros[0], 0.0f);
    for (int i = 1; i < 256; ++i)
        ASSERT_FLOAT_EQ (zeros[(size_t) i], 1.0f / 256) << "0 rounds up to one step, at " << i;

    audio::BitCrusherUnit slow (2);
    slow.setMix (1.0);
    slow.setRate (12000.0);
    slow.setBits (4);
    const auto held = runConstant (slow, 0.3f, 256)[1];
    // At 12000 Hz a value is held for 48000 / 12000 = 4 samples, so the check starts after the
    // first four. 0.3 × 16 + 0.5 = 5.3 goes up to 6, and 6 / 16 = 0.375.
    for (int i = 4; i < 256; ++i)
        ASSERT_NEAR (held[(size_t) i], 0.375f, 1e-6f) << "0.3 × 16 + 0.5 rounds, pushed up, to 6 steps of 1/16, at " << i;

    audio::BitCrusherUnit dry (2);
    dry.setMix (0.0);
    const auto dryOut = runConstant (dry, 0.3f, 512);
    for (auto v : dryOut[0])
        ASSERT_EQ (v, 0.3f);
}

} // namespace
