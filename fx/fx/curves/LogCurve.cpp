/*
 * Bends a position exponentially, scaled so that 1 maps to 1 and negative input mirrors positive.
 */
#include "fx/fx/curves/LogCurve.h"

namespace fx
{

const std::array<TweakInfo, 1>& LogCurve::infos() const
{
    static const std::array<TweakInfo, 1> table { describe ("Curvature", TweakInfo::bipolar, 0.5) };
    return table;
}

double LogCurve::evaluate (double x, int channel) const
{
    const auto k = get (0, channel);
    // At k = 0 the scale is 0 and the division below would fail.
    if (std::abs (k) < 0.05)
        return x;
    const auto s = 20.0 * k;
    const auto scale = std::exp (s) - 1.0;
    // With k = 0.5, s is 10 and x = 0.5 gives about 0.0067.
    return x > 0.0 ? (std::exp (s * x) - 1.0) / scale : -(std::exp (-s * x) - 1.0) / scale;
}

} // namespace fx
