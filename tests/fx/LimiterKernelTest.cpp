/*
 * Tests a stereo limiter kernel that delays audio by 64 samples and lowers its gain ahead of
 * peaks. Most tests send one signal through both channels with runKernel, then judge the left
 * output: the delay, the ramp before a peak, the speed of recovery and the ceiling. The last test
 * calls the kernel directly and checks the gain that process returns. Block sizes differ between
 * tests, and the kernel has to carry its state across the block borders.
 */
#include "fx/fx/LimiterKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace
{

struct Stereo
{
    std::vector<float> left, right;
};

// The kernel works in place, so the input is copied to both outputs and processed there. The last
// block is shortened when the length is no multiple of blockSize. The caller's kernel keeps its
// state afterwards, so a second run would continue from the first.
Stereo runKernel (fx::LimiterKernel& kernel, const std::vector<float>& input, int blockSize = 256)
{
    Stereo out { input, input };
    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
    {
        const auto n = (int) std::min ((size_t) blockSize, input.size() - start);
        kernel.process (out.left.data() + start, out.right.data() + start, n, 1);
    }
    return out;
}

TEST (LimiterKernel, PassesASignalBelowTheCeilingDelayedBy64Samples)
{
    fx::LimiterKernel kernel;
    std::vector<float> input (512, 0.5f);
    const auto out = runKernel (kernel, input);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (out.left[(size_t) i], 0.0f) << i;
    for (size_t i = 128; i < input.size(); ++i)
        EXPECT_NEAR (out.left[i], 0.5f, 1e-6f) << i;
}

TEST (LimiterKernel, AnImpulseComesOutAtFullScaleWithTheGainRampingDownBeforeIt)
{
    fx::LimiterKernel kernel;
    std::vector<float> input (1024, 0.25f);
    // The impulse appears 64 samples later, at 564, where a gain of 0.5 brings 2.0 down to 1.0.
    input[500] = 2.0f;
    const auto out = runKernel (kernel, input, 100);
    EXPECT_NEAR (out.left[564], 1.0f, 1e-6f);
    // The gain falls over the samples before the delayed peak, never rising on the way down.
    for (size_t i = 501; i < 563; ++i)
        EXPECT_LE (out.left[i + 1], out.left[i] + 1e-7f) << i;
    // The surrounding signal is 0.25, so a lower value four samples before the peak proves that
    // the gain had already dropped.
    EXPECT_LT (out.left[560], 0.25f);
}

TEST (LimiterKernel, TheGainRecoversNinetyPercentInTheReleaseTime)
{
    // A steady 0.5 with a burst at 4.0: the gain falls to 0.25, then recovers towards 1. The gain
    // applied to each sample is the output over the delayed input.
    constexpr double rate = 48000.0, release = 0.2;
    fx::LimiterKernel kernel;
    kernel.setParameters (1.0, 1.0, release, rate);
    std::vector<float> input (40000, 0.5f);
    std::fill (input.begin() + 1000, input.begin() + 1200, 4.0f);
    const auto out = runKernel (kernel, input);

    // The first 64 entries stay at 1.0 because no input sample lines up with them. The input is
    // never zero, so the division below is always defined.
    std::vector<double> gains (input.size(), 1.0);
    for (size_t i = fx::LimiterKernel::latency; i < input.size(); ++i)
        gains[i] = out.left[i] / input[i - fx::LimiterKernel::latency];

    // Searches backwards for the last sample at full reduction, because the gain stays near 0.25
    // throughout the burst and the release begins only after it.
    const auto fullReduction = std::find_if (gains.rbegin(), gains.rend(), [] (double g) { return g <= 0.25 + 1e-6; });
    ASSERT_NE (fullReduction, gains.rend()) << "the burst was never limited to the ceiling";
    // For a reverse iterator at forward index k, the distance to rend is k + 1, hence the
    // subtraction.
    const auto releaseStart = (size_t) std::distance (fullReduction, gains.rend()) - 1;
    // The reduction is 1 - 0.25 = 0.75. Ninety percent recovered leaves a tenth of that, so the
    // gain sought is 0.925, expected about 0.2 * 48000 = 9600 samples after the release starts.
    const auto recovered = std::find_if (gains.begin() + (long) releaseStart, gains.end(), [] (double g) { return g >= 1.0 - 0.1 * 0.75; });
    ASSERT_NE (recovered, gains.end()) << "the gain never recovered";

    // The smoothing filters blur the start of the release by a few dozen samples.
    EXPECT_NEAR ((double) std::distance (gains.begin() + (long) releaseStart, recovered), release * rate, 64.0);
    for (size_t i = releaseStart; i + 1 < gains.size(); ++i)
        ASSERT_GE (gains[i + 1], gains[i] - 1e-6) << "the release never falls back, at " << i;
}

TEST (LimiterKernel, NothingAboveTheCeilingReachesTheOutput)
{
    struct Case
    {
        double threshold, ceiling;
    };
    // Covers thresholds equal to, below and above the ceiling, since the ceiling has to hold in
    // each arrangement.
    const Case cases[] = { { 1.0, 1.0 }, { 0.5, 0.8 }, { 0.1, 0.25 }, { 1.0, 0.5 } };
    for (const auto& c : cases)
    {
        fx::LimiterKernel kernel;
        kernel.setParameters (c.threshold, c.ceiling, 0.05, 44100.0);
        kernel.reset();
        std::vector<float> input (44100);
        // A sine of amplitude 3 in which every 997th sample is four times larger, so isolated
        // spikes of up to 12 sit on top of a steady overload.
        for (size_t i = 0; i < input.size(); ++i)
            input[i] = (float) (3.0 * std::sin (0.05 * (double) i) * (i % 997 == 0 ? 4.0 : 1.0));
        const auto out = runKernel (kernel, input, 128);
        float peak = 0.0f;
        for (auto v : out.left)
            peak = std::max (peak, std::abs (v));
        EXPECT_LE (peak, (float) c.ceiling * (1.0f + 1e-5f)) << c.threshold << " " << c.ceiling;
        // The lower bound keeps a kernel that simply mutes the signal from passing.
        EXPECT_GT (peak, (float) c.ceiling * 0.9f) << c.threshold << " " << c.ceiling;
    }
}

TEST (LimiterKernel, ABurstTwelveDecibelsOverFullScaleIsTurnedDownNotClipped)
{
    // A sine at 4.0 (+12 dBFS) between quiet passages. A gain that turns the burst down leaves
    // it a sine touching the ceiling at its crests only; clipping would flatten every crest.
    for (const double ceiling : { 0.5, 1.0, 2.0 })
    {
        fx::LimiterKernel kernel;
        kernel.setParameters (1.0, ceiling, 0.1, 48000.0);
        kernel.reset();
        std::vector<float> input (48000);
        for (size_t i = 0; i < input.size(); ++i)
        {
            const auto burst = i >= 12000 && i < 30000;
            input[i] = (float) ((burst ? 4.0 : 0.25) * std::sin (2.0 * 3.14159265358979 * 220.0 * (double) i / 48000.0));
        }
        const auto out = runKernel (kernel, input, 512);
        float peak = 0.0f;
        int atTheCeiling = 0;
        for (auto v : out.left)
        {
            peak = std::max (peak, std::abs (v));
            // At 220 Hz a sine advances about 0.029 radians per sample and stays within 0.01
            // percent of its crest for about 0.028, so a clean crest adds roughly one sample.
            // Positive and negative crests together give around 165, well under the limit of 400.
            // Clipping the burst at 1.0 would instead hold about 15000 samples there.
            atTheCeiling += std::abs (v) >= (float) ceiling * 0.9999f ? 1 : 0;
        }
        EXPECT_LE (peak, (float) ceiling) << ceiling;
        EXPECT_GT (peak, (float) ceiling * 0.99f) << ceiling;
        // 18000 burst samples hold about 83 crests; a clipped crest spans dozens of samples.
        EXPECT_LT (atTheCeiling, 400) << ceiling;
    }
}

TEST (LimiterKernel, ReportsTheSmallestGainOfTheBlock)
{
    fx::LimiterKernel kernel;
    std::vector<float> quiet (256, 0.5f), left (256, 0.5f), right (256, 0.5f);
    // Fills the delay line with the quiet signal first; the value returned by this call is not
    // examined.
    kernel.process (left.data(), right.data(), 256, 1);
    EXPECT_FLOAT_EQ (kernel.process (quiet.data(), right.data(), 256, 1), 1.0f);
    std::vector<float> loud (256, 4.0f), loudRight (256, 0.0f);
    // The right channel is silent, so the left one alone sets the gain: 1 / 4.0 = 0.25.
    EXPECT_NEAR (kernel.process (loud.data(), loudRight.data(), 256, 1), 0.25f, 1e-6f);
}

} // namespace
