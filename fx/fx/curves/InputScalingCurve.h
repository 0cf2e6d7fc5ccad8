#pragma once

#include "fx/fx/curves/TweakedCurve.h"

namespace fx
{

/** A window of the input: below "Begin" 0, above "End" 1, linear between (Begin stays at or
    below End). */
class InputScalingCurve final : public TweakedCurve<2>
{
public:
    InputScalingCurve() { values[1].setAllValues (1.0); }

    double evaluate (double x, int channel) const override;

protected:
    const std::array<TweakInfo, 2>& infos() const override;
    double clampValue (int index, double value, int channel) const override;
};

} // namespace fx
