#pragma once

#include "fx/fx/curves/TweakedCurve.h"

#include <vector>

namespace fx
{

/** Folds the input around "CurveOrigin" (a V with its tip there), then runs a chain of curves
    (not owned) on the result. */
class CurveOrigin final : public TweakedCurve<1>
{
public:
    void addCurve (const Curve& curve) { chain.push_back (&curve); }
    /** The chain's curves from first on, each applied to the previous result. */
    double evaluateChain (double x, int channel, int first) const;
    double evaluate (double x, int channel) const override;

protected:
    const std::array<TweakInfo, 1>& infos() const override;
    double clampValue (int, double value, int) const override { return juce::jlimit (-1.0, 1.0, value); }

private:
    std::vector<const Curve*> chain;
};

} // namespace fx
