/*
 * Builds one half of a windowed-sinc kernel as a table and convolves the history with it at
 * fractional positions. The table is made on the first getKernel call and then shared by all
 * instances; each instance keeps only its ratio, channel count and last outputs. For each channel,
 * render steps the position by the ratio and picks the narrow or the widened kernel, or repeats
 * the last output when the ratio is 0 or below.
 */
#include "fx/audio/ScratchResampler.h"

#include <cmath>

namespace audio
{

namespace scratch_resampler
{
/** The modified Bessel function of the first kind, order 0, by its power series. */
double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;
    // Each term is the previous one times (x / 2k) squared, so x = 2 gives 1, 1, 0.25 and so on;
    // the loop ends once a term is too small to change the sum.
    for (int k = 1; k < 64 && term > sum * 1e-17; ++k)
    {
        const auto half = x / (2.0 * k);
        term *= half * half;
        sum += term;
    }
    return sum;
}

ScratchResampler::Kernel makeKernel()
{
    constexpr double beta = 8.0;
    std::array<double, ScratchResampler::tableSize> exact {};
    for (int i = 0; i <= ScratchResampler::wingSteps; ++i)
    {
        const auto x = (double) i / ScratchResampler::stepsPerSample;
        // The centre is set apart because the sinc would be 0 / 0 there.
        const auto sinc = i == 0 ? 1.0 : std::sin (juce::MathConstants<double>::pi * x) / (juce::MathConstants<double>::pi * x);
        const auto r = (double) i / ScratchResampler::wingSteps;
        exact[(size_t) i] = sinc * besselI0 (beta * std::sqrt (1.0 - r * r)) / besselI0 (beta);
    }
    ScratchResampler::Kernel kernel;
    for (size_t i = 0; i < exact.size(); ++i)
    {
        kernel.coefficients[i] = (float) exact[i];
        // Taken between the unrounded doubles; the last entry has no successor and gets 0.
        kernel.differences[i] = i + 1 < exact.size() ? (float) (exact[i + 1] - exact[i]) : 0.0f;
    }
    return kernel;
}

/** The kernel at a fractional table step. */
inline double at (const ScratchResampler::Kernel& kernel, double t) noexcept
{
    // The position must not be negative. The largest that slowed passes is 3200 (fraction 0, fifth
    // sample on the right), which the entries past the wing's end keep inside the table.
    const auto j = (size_t) t;
    return kernel.coefficients[j] + kernel.differences[j] * (t - (double) j);
}
} // namespace scratch_resampler

const ScratchResampler::Kernel& ScratchResampler::getKernel()
{
    static const Kernel kernel = scratch_resampler::makeKernel();
    return kernel;
}

void ScratchResampler::setChannels (int channels) noexcept
{
    numChannels = juce::jlimit (0, maxChannels, channels);
    reset();
}

void ScratchResampler::reset() noexcept
{
    lastOutput.fill (0.0f);
}

// Sums five history samples up to i and five after it, so history[i - 4] to history[i + 5] must be
// readable.
double ScratchResampler::slowed (const float* history, int i, double fraction) const noexcept
{
    const auto& kernel = getKernel();
    double sum = 0.0;
    const auto left = fraction * stepsPerSample, right = (1.0 - fraction) * stepsPerSample;
    for (int k = 0; k < wingSamples; ++k)
    {
        sum += scratch_resampler::at (kernel, left + stepsPerSample * k) * history[i - k];
        sum += scratch_resampler::at (kernel, right + stepsPerSample * k) * history[i + 1 + k];
    }
    return sum;
}

double ScratchResampler::faster (const float* history, int i, double fraction) const noexcept
{
    const auto& kernel = getKernel();
    // A smaller table step spreads the wing over more input: at ratio 2 it is 320, so about ten
    // samples are read on either side instead of five, and the history must reach that far.
    const auto step = stepsPerSample / ratio;
    double sum = 0.0;
    int k = 0;
    for (auto t = fraction * step; t < wingSteps; t = std::floor (t) + step)
        sum += scratch_resampler::at (kernel, t) * history[i - k++];
    k = 0;
    for (auto t = (1.0 - fraction) * step; t < wingSteps; t = std::floor (t) + step)
        sum += scratch_resampler::at (kernel, t) * history[i + 1 + k++];
    // About ratio times as many samples were summed, so dividing by it keeps the level.
    return sum / ratio;
}

void ScratchResampler::render (ProcessBuffer<float>& out, int offset, float* const* history, int n, double position) noexcept
{
    const auto channels = juce::jmin (numChannels, out.getNumChannels());
    for (int c = 0; c < channels; ++c)
    {
        auto* samples = out.getChannel (c) + offset;
        if (ratio <= 0.0)
        {
            // Holding overwrites, whereas the moving case below adds to what the buffer holds.
            std::fill (samples, samples + n, lastOutput[(size_t) c]);
            continue;
        }
        auto p = position;
        for (int k = 0; k < n; ++k, p += ratio)
        {
            const auto i = (int) std::floor (p);
            const auto fraction = p - i;
            samples[k] += (float) (ratio <= 1.0 ? slowed (history[c], i, fraction) : faster (history[c], i, fraction));
        }
        // Kept for a later hold, which then continues from this value without a jump; an empty
        // render leaves it alone.
        if (n > 0)
            lastOutput[(size_t) c] = samples[n - 1];
    }
}

} // namespace audio
