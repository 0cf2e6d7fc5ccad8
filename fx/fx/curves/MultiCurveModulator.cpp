/*
 * Turns two channel positions into one value for a target tweak. An edit of the amount or of the
 * curve leads to applyAmount, which shapes the active channels, combines them and writes the
 * target; the curve's edits arrive there through the listener callback.
 */
#include "fx/fx/curves/MultiCurveModulator.h"

namespace fx
{

namespace multi_curve_modulator
{
// Indexed by TweakIndex, so the order must match amountTweak and activeTweak.
const TweakInfo infos[] = { { "Amount", TweakInfo::real, 0, 3, 0.0, 2 }, { "Active", TweakInfo::boolean, 0, 3, 0.0, 2 } };
} // namespace multi_curve_modulator

MultiCurveModulator::MultiCurveModulator (Tweakable& targetTweakable, int index)
    : target (targetTweakable), targetIndex (index), combinator (targetTweakable.createCombinator (index))
{
    curve.addListener (this);
}

MultiCurveModulator::~MultiCurveModulator()
{
    curve.removeListener (this);
}

const TweakInfo& MultiCurveModulator::getTweakInfo (int index) const
{
    if (index == amountTweak || index == activeTweak)
        return multi_curve_modulator::infos[index];
    return curve.getTweakInfo (index - firstCurveTweak);
}

const Tweak& MultiCurveModulator::getTweak (int index) const
{
    if (index == amountTweak)
        return amount;
    if (index == activeTweak)
        return active;
    return curve.getTweak (index - firstCurveTweak);
}

void MultiCurveModulator::setTweak (int index, const Tweak& value)
{
    if (index == amountTweak)
    {
        amount.copyFrom (value);
        applyAmount();
    }
    else if (index == activeTweak)
    {
        // Only stores the flags and notifies; the target is next written on an amount or curve
        // edit.
        active.copyFrom (value);
        notifyChanged();
    }
    else if (juce::isPositiveAndBelow (index, getNumTweaks()))
    {
        curve.setTweak (index - firstCurveTweak, value); // the curve's notification re-applies
    }
}

void MultiCurveModulator::applyAmount()
{
    // Cleared first so that a channel switched off since the last run leaves no old value behind.
    inputs.clear();
    for (int c = 0; c < Curve::numChannels; ++c)
        if (active.getBool (c))
            inputs.setValue (curve.evaluate (amount.getValue (c), c), c);
    double value = 0.0;
    // Without a combinator, or when it reports failure, the target keeps its value, but listeners
    // are still notified.
    if (combinator != nullptr && combinator->combine (inputs, value))
    {
        MultiTweak<1> result;
        result.setValue (value, 0);
        target.setTweak (targetIndex, result);
    }
    notifyChanged();
}

} // namespace fx
