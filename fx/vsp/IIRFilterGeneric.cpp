#include "fx/vsp/IIRFilterGeneric.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vsp
{

namespace iir_filter_generic
{
constexpr float tiny = 1.0e-25f;

/** Keeps the recursion out of denormal numbers: quiet samples become a tiny value of their sign. */
void lift (float* data, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        if (std::abs (data[i]) < tiny)
            data[i] = data[i] < 0.0f ? -tiny : tiny;
}
} // namespace iir_filter_generic

void IIRFilterGeneric::reset()
{
    std::fill (history.begin(), history.end(), 0.0);
}

void IIRFilterGeneric::setDescription (const IIRFilterDesc& d)
{
    if (d.order <= 0)
        return;
    // Normalised apart first: a design from a zero gain or a NaN parameter (infinite or NaN
    // coefficients, or a0 = 0) is ignored, so the filter keeps what it had instead of turning
    // every later sample into NaN.
    const auto count = d.cascaded ? 6 : std::clamp (d.coefficientCount, 0, IIRFilterDesc::maxCoefficients);
    const auto a0 = d.coefficients[(size_t) (d.cascaded ? 3 : count / 2)];
    std::array<double, IIRFilterDesc::maxCoefficients> normalised {};
    for (int i = 0; i < count; ++i)
        normalised[(size_t) i] = d.coefficients[(size_t) i] / a0;
    if (! std::all_of (normalised.begin(), normalised.end(), [] (double c) { return std::isfinite (c); }))
        return;
    const auto sections = d.cascaded ? std::max (d.sectionCount, 0) : 0;
    const auto structureChanged = ! ready || d.order != order || d.cascaded != cascaded || sections != sectionCount;
    order = d.order;
    cascaded = d.cascaded;
    sectionCount = sections;
    coefficientCount = count;
    coefficients = normalised;
    if (structureChanged)
        history.assign (cascaded ? (size_t) sectionCount * 4 : (size_t) coefficientCount, 0.0);
    ready = true;
}

void IIRFilterGeneric::release()
{
    history.clear();
    history.shrink_to_fit();
    ready = false;
}

void IIRFilterGeneric::process (float* data, int n)
{
    if (data == nullptr || n <= 0 || ! ready || isSuspended())
        return;
    iir_filter_generic::lift (data, n);
    if (cascaded)
        processSections (data, n);
    else
        processDirect (data, n);
    // A NaN or infinite sample (or one so loud that the output overflows) would stay in the
    // recursion for good: the block is silenced and the filter starts afresh, so the next block
    // is filtered again.
    if (! std::all_of (data, data + n, [] (float y) { return std::isfinite (y); }))
    {
        reset();
        std::fill (data, data + n, 0.0f);
    }
}

void IIRFilterGeneric::processSections (float* data, int n) noexcept
{
    const auto b0 = coefficients[0], b1 = coefficients[1], b2 = coefficients[2];
    const auto a1 = coefficients[4], a2 = coefficients[5];
    for (int s = 0; s < sectionCount; ++s)
    {
        auto* h = history.data() + (size_t) s * 4;
        auto x1 = h[0], x2 = h[1], y1 = h[2], y2 = h[3];
        for (int i = 0; i < n; ++i)
        {
            const double x = data[i];
            const auto y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            data[i] = (float) y;
        }
        h[0] = x1;
        h[1] = x2;
        h[2] = y1;
        h[3] = y2;
    }
}

void IIRFilterGeneric::processDirect (float* data, int n) noexcept
{
    const auto taps = coefficientCount / 2 - 1; // the order the coefficients describe
    if (taps <= 0 || (int) history.size() < 2 * taps)
        return;
    const auto* b = coefficients.data();
    const auto* a = coefficients.data() + taps + 1;
    auto* inputs = history.data();
    auto* outputs = history.data() + taps;
    for (int i = 0; i < n; ++i)
    {
        const double x = data[i];
        auto y = b[0] * x;
        for (int k = 0; k < taps; ++k)
            y += b[k + 1] * inputs[k] - a[k + 1] * outputs[k];
        std::copy_backward (inputs, inputs + taps - 1, inputs + taps);
        std::copy_backward (outputs, outputs + taps - 1, outputs + taps);
        inputs[0] = x;
        outputs[0] = y;
        data[i] = (float) y;
    }
}

} // namespace vsp
