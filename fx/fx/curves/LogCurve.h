#pragma once

#include "fx/fx/curves/TweakedCurve.h"

namespace fx
{

/** An exponential bend: "Curvature" above 0 starts slowly, below 0 quickly; near 0 it is the
    identity. */
class LogCurve final : public TweakedCurve<1>
{
public:
    double evaluate (double x, int channel) const override;

protected:
    const std::array<TweakInfo, 1>& infos() const override;
    double clampValue (int, double value, int) const override { return juce::jlimit (-1.0, 1.0, value); }
};

} // namespace fx
