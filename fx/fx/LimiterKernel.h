#pragma once

#include <array>
#include <cstdint>

namespace fx
{

/** A stereo look-ahead peak limiter with a fixed latency of 64 samples. It holds the largest peak
    of the next 64 samples, turns it into the gain that keeps it at the ceiling (instant attack,
    exponential release), smooths that gain with two box filters of 38 and 27 samples (64 samples
    together, so the full reduction is reached exactly when the peak leaves the delay line) and
    applies it to the delayed input. The output never exceeds the ceiling, which may lie above
    full scale. Audio thread, except construction. */
class LimiterKernel
{
public:
    static constexpr int latency = 64;

    LimiterKernel();

    /** threshold and ceiling are gains; 90 % of a release happens in releaseSeconds. */
    void setParameters (double threshold, double ceiling, double releaseSeconds, double sampleRate) noexcept;
    /** Empties the delay line and the sums: the next 64 output samples are silent. */
    void reset() noexcept;
    /** Limits n stereo samples in place (pointers advance by stride) and returns the smallest
        smoothed gain of the block, 1 when nothing was limited. */
    float process (float* left, float* right, int n, int stride) noexcept;

private:
    static constexpr int firstBoxLength = 38, secondBoxLength = 27, boxGainSum = firstBoxLength * secondBoxLength;

    double previousPeak = 1.0;
    std::array<double, 2> maxStage1 {};
    std::array<double, 4> maxStage2 {};
    std::array<double, 8> maxStage3 {};
    std::array<double, 16> maxStage4 {};
    std::array<double, 32> maxStage5 {};
    std::array<double, latency> gainRing {}, sum1Ring {}, delayLeft {}, delayRight {};
    double sum1 = 0.0, sum2 = 0.0, gain = 1.0, releaseCoefficient = 0.0;
    double targetInputGain = 1.0, targetOutputGain = 1.0, outputLimit = 1.0;
    double exactSum1 = 0.0, exactSum2 = 0.0;
    std::uint32_t index = 0;
    float inputGain = 1.0f, outputGain = 1.0f;

    double holdPeak (double peak) noexcept;
};

} // namespace fx
