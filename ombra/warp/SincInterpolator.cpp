#include "ombra/warp/SincInterpolator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ombra
{

namespace sinc_interpolator
{

constexpr int periodsPerSide = 5, tableStepsPerPeriod = 640, tableEnd = periodsPerSide * tableStepsPerPeriod;

double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 50; ++k)
    {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

/** The filter's coefficients at every 1/640 of an input period, and their differences for
    linear interpolation between table entries. */
struct Table
{
    Table()
    {
        constexpr double beta = 8.0;
        for (int i = 0; i <= tableEnd; ++i)
        {
            const double u = (double) i / tableStepsPerPeriod, v = (double) i / tableEnd;
            // Exact zeros at whole periods, where the sine only rounds near 0: a step of 1 from a whole
            // position then reproduces its input, as passThrough does.
            const double sinc = i == 0 ? 1.0 : i % tableStepsPerPeriod == 0 ? 0.0 : std::sin (M_PI * u) / (M_PI * u);
            coefficients[(size_t) i] = (float) (sinc * besselI0 (beta * std::sqrt (1.0 - v * v)) / besselI0 (beta));
        }
        for (int i = 0; i < tableEnd; ++i)
            differences[(size_t) i] = coefficients[(size_t) i + 1] - coefficients[(size_t) i];
    }

    float at (double g) const noexcept
    {
        const auto i = (size_t) g;
        return coefficients[i] + (float) (g - (double) i) * differences[i];
    }

    std::vector<float> coefficients = std::vector<float> (tableEnd + 1), differences = std::vector<float> (tableEnd + 1, 0.0f);
};

const Table& table()
{
    static const Table instance;
    return instance;
}

} // namespace sinc_interpolator

using namespace sinc_interpolator;

SincInterpolator::SincInterpolator (int channelCount) : channels (channelCount)
{
    table();
}

void SincInterpolator::sumSide (const float* history, int frame, int direction, double g, double spacing, double* sums) const noexcept
{
    const auto& coefficients = table();
    // Widened, each tap's position is the whole part of the last one plus the spacing.
    const bool widened = spacing < tableStepsPerPeriod;
    for (; g < tableEnd && frame >= 0 && frame < historyLength; g = (widened ? std::floor (g) : g) + spacing, frame += direction)
    {
        const float weight = coefficients.at (g);
        for (int c = 0; c < channels; ++c)
            sums[c] += weight * history[frame * channels + c];
    }
}

bool SincInterpolator::passThrough (float* out, const float* history, int frames, double p) noexcept
{
    // Every tap but the centre one falls on a zero of the filter.
    if (p != std::floor (p) || p < 0.0 || p + frames > historyLength || frames <= 0)
        return false;

    const auto* from = history + (size_t) p * (size_t) channels;
    std::copy (from, from + frames * channels, out);
    lastLeft = out[(frames - 1) * channels];
    lastRight = channels > 1 ? out[(frames - 1) * channels + 1] : 0.0f;
    return true;
}

void SincInterpolator::process (float* out, const float* history, int historyFrames, int frames, double p, double r) noexcept
{
    ratio = r;
    historyLength = historyFrames;

    if (r == 1.0 && passThrough (out, history, frames, p))
        return;

    for (int k = 0; k < frames; ++k, p += r)
    {
        double sums[2] {};

        if (r > 0.0)
        {
            const auto i0 = (int) std::floor (p);
            const double x = p - i0;
            // Up to speed 1 the filter keeps its width; above, it widens by r and its gain drops by 1 / r.
            const double widening = r > 1.0 ? r : 1.0;
            sumSide (history, i0, -1, x / widening * tableStepsPerPeriod, tableStepsPerPeriod / widening, sums);
            sumSide (history, i0 + 1, 1, (1.0 - x) / widening * tableStepsPerPeriod, tableStepsPerPeriod / widening, sums);
            lastLeft = (float) (sums[0] / widening);
            lastRight = (float) (sums[1] / widening);
        }

        out[k * channels] = lastLeft;
        if (channels > 1)
            out[k * channels + 1] = lastRight;
    }
}

} // namespace ombra
