#include "fx/fx/LimiterKernel.h"

#include <algorithm>
#include <cmath>

namespace fx
{

namespace limiter_kernel
{
template <size_t size>
double holdStage (std::array<double, size>& stage, std::uint32_t index, double peak) noexcept
{
    auto& slot = stage[index % size];
    const auto old = slot;
    slot = peak;
    return std::max (old, peak);
}
} // namespace limiter_kernel

LimiterKernel::LimiterKernel()
{
    reset();
    setParameters (1.0, 1.0, 0.2, 44100.0);
    inputGain = (float) targetInputGain;
    outputGain = (float) targetOutputGain;
}

void LimiterKernel::setParameters (double threshold, double ceiling, double releaseSeconds, double sampleRate) noexcept
{
    targetInputGain = 1.0 / threshold;
    targetOutputGain = ceiling / (threshold * boxGainSum);
    releaseCoefficient = std::pow (0.1, 1.0 / (releaseSeconds * sampleRate));
    outputLimit = ceiling;
}

void LimiterKernel::reset() noexcept
{
    sum1 = sum2 = exactSum1 = exactSum2 = 0.0;
    index = 0;
    gainRing.fill (0.0);
    sum1Ring.fill (0.0);
    delayLeft.fill (0.0);
    delayRight.fill (0.0);
    previousPeak = 1.0;
    maxStage1.fill (1.0);
    maxStage2.fill (1.0);
    maxStage3.fill (1.0);
    maxStage4.fill (1.0);
    maxStage5.fill (1.0);
    gain = 1.0;
    inputGain = (float) targetInputGain;
    outputGain = (float) targetOutputGain;
}

double LimiterKernel::holdPeak (double peak) noexcept
{
    // Each stage holds the maximum over twice the span of the previous one: 2, 4 ... 64 samples.
    auto m = std::max (previousPeak, peak);
    previousPeak = peak;
    m = limiter_kernel::holdStage (maxStage1, index, m);
    m = limiter_kernel::holdStage (maxStage2, index, m);
    m = limiter_kernel::holdStage (maxStage3, index, m);
    m = limiter_kernel::holdStage (maxStage4, index, m);
    return limiter_kernel::holdStage (maxStage5, index, m);
}

float LimiterKernel::process (float* left, float* right, int n, int stride) noexcept
{
    double smallest = 1.0;
    for (int i = 0; i < n; ++i, left += stride, right += stride)
    {
        inputGain = (float) (inputGain + (targetInputGain - inputGain) * 0.001);
        outputGain = (float) (outputGain + (targetOutputGain - outputGain) * 0.001);

        const auto xl = *left, xr = *right;
        const auto peak = holdPeak (std::max (1.0, std::max (std::abs (xl), std::abs (xr)) * (double) inputGain));

        const auto target = 1.0 / peak;
        gain = gain >= target ? target : (gain - target) * releaseCoefficient + target;

        if (index == 0)
            exactSum1 = exactSum2 = 0.0;
        exactSum1 += gain;
        const auto k = outputGain * sum2;

        // Moving sums, resynchronised once per cycle so that rounding cannot drift.
        sum1 = sum1 - gainRing[(index + 26) % latency] + gain;
        gainRing[index] = gain;
        if (index == firstBoxLength - 1)
            sum1 = exactSum1;
        sum2 = sum2 - sum1Ring[(index + latency - secondBoxLength) % latency] + sum1;
        exactSum2 += sum1;
        sum1Ring[index] = sum1;
        if (index == secondBoxLength - 1)
            sum2 = exactSum2;

        // The smoothed gain alone keeps the output at the ceiling; the bound only catches the
        // rounding of the sums and the glide of the gains after a parameter change. (A fixed
        // bound of full scale would clip every ceiling above 1.)
        *left = (float) std::clamp (k * delayLeft[index], -outputLimit, outputLimit);
        *right = (float) std::clamp (k * delayRight[index], -outputLimit, outputLimit);
        delayLeft[index] = xl;
        delayRight[index] = xr;
        index = (index + 1) % latency;

        smallest = std::min (smallest, sum2 / boxGainSum);
    }
    return (float) smallest;
}

} // namespace fx
