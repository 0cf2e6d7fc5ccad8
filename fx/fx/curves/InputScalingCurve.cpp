/*
 * Stretches a window of the input to 0..1, with each bound clamped against the other's current
 * value.
 */
#include "fx/fx/curves/InputScalingCurve.h"

namespace fx
{

const std::array<TweakInfo, 2>& InputScalingCurve::infos() const
{
    static const std::array<TweakInfo, 2> table { describe ("Begin", TweakInfo::real, 0.0), describe ("End", TweakInfo::real, 1.0) };
    return table;
}

double InputScalingCurve::clampValue (int index, double value, int channel) const
{
    // The order of edits matters: with End at 0.4, setting Begin to 0.6 stores 0.4, so End has to
    // be raised first.
    return index == 0 ? juce::jlimit (0.0, get (1, channel), value) : juce::jlimit (get (0, channel), 1.0, value);
}

double InputScalingCurve::evaluate (double x, int channel) const
{
    const auto b = get (0, channel), e = get (1, channel);
    if (x < b)
        return 0.0;
    if (x > e)
        return 1.0;
    // When Begin equals End, an x exactly on them gives 0 instead of dividing by zero.
    return (x - b) * (e != b ? 1.0 / (e - b) : 0.0);
}

} // namespace fx
