/*
 * Turns a position into its scaled distance from the origin and passes that through the borrowed
 * curves in the order they were added.
 */
#include "fx/fx/curves/CurveOrigin.h"

namespace fx
{

const std::array<TweakInfo, 1>& CurveOrigin::infos() const
{
    static const std::array<TweakInfo, 1> table { describe ("CurveOrigin", TweakInfo::real, 0.5) };
    return table;
}

double CurveOrigin::evaluateChain (double x, int channel, int first) const
{
    for (auto i = (size_t) juce::jmax (0, first); i < chain.size(); ++i)
        x = chain[i]->evaluate (x, channel);
    return x;
}

double CurveOrigin::evaluate (double x, int channel) const
{
    const auto o = get (0, channel);
    auto folded = x;
    // At 1 the division by 1 - o would fail, so it has its own case. With o = 0.25, inputs 0, 0.25
    // and 1 fold to 1, 0 and 1.
    if (o == 1.0)
        folded = 1.0 - x;
    else if (o != 0.0)
        folded = x >= o ? (x - o) / (1.0 - o) : (o - x) / o;
    return evaluateChain (folded, channel, 0);
}

} // namespace fx
