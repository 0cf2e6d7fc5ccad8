/*
 * Mirrors the position for each channel whose stored setting reaches the threshold, and passes it
 * through otherwise.
 */
#pragma once

#include "fx/fx/curves/TweakedCurve.h"

namespace fx
{

/** 1 - x while "Invert" is at least 0.5. */
class InverseCurve final : public TweakedCurve<1>
{
public:
    double evaluate (double x, int channel) const override { return get (0, channel) < 0.5 ? x : 1.0 - x; }

protected:
    const std::array<TweakInfo, 1>& infos() const override
    {
        static const std::array<TweakInfo, 1> table { describe ("Invert", TweakInfo::boolean, 0.0) };
        return table;
    }
    // Limits but does not round, so 0.3 stays stored as 0.3 and still reads as off.
    double clampValue (int, double value, int) const override { return juce::jlimit (0.0, 1.0, value); }
};

} // namespace fx
