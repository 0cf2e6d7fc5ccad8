/*
 * Bends the two sides of a split point with one borrowed log curve, read for the same channel. The
 * sides meet at the split because the log curve maps 1 to 1.
 */
#include "fx/fx/curves/AsymmetricCurve.h"

namespace fx
{

const std::array<TweakInfo, 1>& AsymmetricCurve::infos() const
{
    static const std::array<TweakInfo, 1> table { describe ("Asymmetry", TweakInfo::bipolar, 0.5) };
    return table;
}

double AsymmetricCurve::evaluate (double x, int channel) const
{
    const auto d = (get (0, channel) + 1.0) * 0.5;
    if (x < d)
        return log.evaluate (x * (d > 0.0 ? 1.0 / d : 0.0), channel) * d;
    // With the tweak at 0, d is 0.5 and x = 0.75 gives 1 - log(0.5) * 0.5.
    if (x > d)
        return 1.0 - log.evaluate (1.0 - (x - d) * (d < 1.0 ? 1.0 / (1.0 - d) : 0.0), channel) * (1.0 - d);
    return x;
}

} // namespace fx
