#pragma once

#include "fx/fx/curves/LogCurve.h"

namespace fx
{

/** Splits the range at d = ("Asymmetry" + 1) / 2: below it the log curve squeezed into [0, d],
    above it the same curve turned by half a turn into [d, 1]. The log curve is not owned. */
class AsymmetricCurve final : public TweakedCurve<1>
{
public:
    explicit AsymmetricCurve (const LogCurve& bend) : log (bend) {}

    double evaluate (double x, int channel) const override;

protected:
    const std::array<TweakInfo, 1>& infos() const override;
    double clampValue (int, double value, int) const override { return juce::jlimit (-1.0, 1.0, value); }

private:
    const LogCurve& log;
};

} // namespace fx
