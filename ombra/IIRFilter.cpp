/*
 * Turns a filter description into normalised second-order coefficients and runs samples through
 * them in place. A design replaces the coefficients and section count but not the delay state,
 * which only process and reset change. Sections share one coefficient set, while each has its own
 * pair of state values carried from block to block.
 */
#include "ombra/IIRFilter.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace ombra
{

bool IIRFilter::designSection (const IIRFilterDesc& d, Coefficients& out) noexcept
{
    const auto nyquist = d.sampleRate / 2.0;
    // The comparisons are written to be true for valid values and then negated, so a NaN, which
    // fails every comparison, is rejected too.
    if (! (d.sampleRate > 0.0 && d.frequency > 0.0 && d.frequency < nyquist && d.q > 0.0 && d.gain >= 0.0)
        || ! std::isfinite (d.sampleRate) || ! std::isfinite (d.q) || ! std::isfinite (d.gain))
        return false;

    const auto w0 = 2.0 * juce::MathConstants<double>::pi * d.frequency / d.sampleRate;
    const auto cosW = std::cos (w0), sinW = std::sin (w0);
    const auto butterworth = d.kind == IIRFilterDesc::butterworthLowPass || d.kind == IIRFilterDesc::butterworthHighPass;
    // Butterworth kinds ignore the description's q and use 0.7071.
    const auto alpha = sinW / (2.0 * (butterworth ? std::sqrt (0.5) : d.q));
    // The description's gain is the linear amplitude gain at the centre or in the shelf.
    const auto A = std::sqrt (std::max (d.gain, 1.0e-9));
    // In the peaking and shelf formulas A appears squared in the resulting gain, so gain 4 gives A
    // = 2. The floor on the gain keeps alpha / A finite when the gain is 0.
    double b0, b1, b2, a0, a1, a2;

    switch (d.kind)
    {
        case IIRFilterDesc::butterworthLowPass:
            b0 = (1 - cosW) / 2; b1 = 1 - cosW; b2 = b0; a0 = 1 + alpha; a1 = -2 * cosW; a2 = 1 - alpha;
            break;
        case IIRFilterDesc::butterworthHighPass:
            b0 = (1 + cosW) / 2; b1 = -(1 + cosW); b2 = b0; a0 = 1 + alpha; a1 = -2 * cosW; a2 = 1 - alpha;
            break;
        case IIRFilterDesc::bandPass:
            b0 = alpha; b1 = 0; b2 = -alpha; a0 = 1 + alpha; a1 = -2 * cosW; a2 = 1 - alpha;
            break;
        case IIRFilterDesc::peaking:
            b0 = 1 + alpha * A; b1 = -2 * cosW; b2 = 1 - alpha * A;
            a0 = 1 + alpha / A; a1 = -2 * cosW; a2 = 1 - alpha / A;
            break;
        case IIRFilterDesc::lowShelf:
        case IIRFilterDesc::highShelf:
        {
            // The two shelves mirror each other, so s flips the sign of the terms that differ.
            const auto s = d.kind == IIRFilterDesc::lowShelf ? 1.0 : -1.0;
            const auto root = 2 * std::sqrt (A) * alpha;
            b0 = A * ((A + 1) - s * (A - 1) * cosW + root);
            b1 = s * 2 * A * ((A - 1) - s * (A + 1) * cosW);
            b2 = A * ((A + 1) - s * (A - 1) * cosW - root);
            a0 = (A + 1) + s * (A - 1) * cosW + root;
            a1 = -s * 2 * ((A - 1) + s * (A + 1) * cosW);
            a2 = (A + 1) + s * (A - 1) * cosW - root;
            break;
        }
        default:
            return false;
    }

    // Dividing by a0 makes it 1, which is why process has no a0 term.
    out = { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
    return true;
}

void IIRFilter::design (const IIRFilterDesc& desc) noexcept
{
    Coefficients designed;
    if (! designSection (desc, designed))
    {
        // Default coefficients give y = x; whatever state is left drains out within two samples.
        c = {};
        numSections = 1;
        return;
    }
    c = designed;
    // Order 4 gives two sections and order 8 or more gives four. Identical sections multiply their
    // responses, so two Butterworth ones are 6 dB down at the corner rather than 3.
    numSections = desc.cascade && desc.order > 2 ? std::clamp (desc.order / 2, 1, maxSections) : 1;
}

void IIRFilter::reset() noexcept
{
    std::fill (std::begin (z1), std::end (z1), 0.0);
    std::fill (std::begin (z2), std::end (z2), 0.0);
}

void IIRFilter::process (float* samples, int numSamples) noexcept
{
    // Each section filters the whole block before the next one reads it.
    for (int s = 0; s < numSections; ++s)
    {
        auto s1 = z1[s], s2 = z2[s];
        for (int i = 0; i < numSamples; ++i)
        {
            const double x = samples[i];
            const auto y = c.b0 * x + s1;
            // s1 has to be updated first because it needs the s2 of the previous sample.
            s1 = c.b1 * x - c.a1 * y + s2;
            s2 = c.b2 * x - c.a2 * y;
            samples[i] = (float) y;
        }
        // Denormals would slow the audio thread to a crawl once the input falls silent, and a
        // NaN sample must not poison every later block.
        z1[s] = std::abs (s1) < 1.0e-20 || ! std::isfinite (s1) ? 0.0 : s1;
        z2[s] = std::abs (s2) < 1.0e-20 || ! std::isfinite (s2) ? 0.0 : s2;
    }
}

} // namespace ombra
