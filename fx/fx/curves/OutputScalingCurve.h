/*
 * Maps 0..1 linearly onto a range per channel; with Min 0.2 and Max 0.8, x = 0.25 gives 0.35.
 */
#pragma once

#include "fx/fx/curves/TweakedCurve.h"

namespace fx
{

/** The output range "Min".."Max" (Min stays at or below Max, both in 0..1). */
class OutputScalingCurve final : public TweakedCurve<2>
{
public:
    // Max has to start at 1: the clamp holds Min at or below it, so a Max of 0 would pin Min to 0.
    OutputScalingCurve() { values[1].setAllValues (1.0); }

    double evaluate (double x, int channel) const override { return (get (1, channel) - get (0, channel)) * x + get (0, channel); }

protected:
    const std::array<TweakInfo, 2>& infos() const override
    {
        static const std::array<TweakInfo, 2> table { describe ("Min", TweakInfo::real, 0.0), describe ("Max", TweakInfo::real, 1.0) };
        return table;
    }
    double clampValue (int index, double value, int channel) const override
    {
        // Each bound is limited by the other's stored value, so moving both upwards means setting
        // Max first.
        return index == 0 ? juce::jlimit (0.0, get (1, channel), value) : juce::jlimit (get (0, channel), 1.0, value);
    }
};

} // namespace fx
