/*
 * Builds a curve modulator for each tweak of the target and shows them as one flat list behind a
 * shared amount. An edit at index 0 fans out to the modulators, and other edits go through the
 * list to a single one.
 */
#include "fx/fx/curves/MultiMicroModulator.h"

namespace fx
{

namespace multi_micro_modulator
{
const TweakInfo amountInfo { "Amount", TweakInfo::real, 0, 3, 0.0, 2 };
} // namespace multi_micro_modulator

MultiMicroModulator::MultiMicroModulator (Tweakable& targetTweakable) : target (targetTweakable)
{
    for (int i = 0; i < target.getNumTweaks(); ++i)
    {
        curveModulators.push_back (std::make_unique<MultiCurveModulator> (target, i));
        // The target tweak's name is passed along as the prefix that tells the modulators' equally
        // named tweaks apart.
        tweaks.addAllTweaks (*curveModulators.back(), true, target.getTweakInfo (i).name);
    }
    tweaks.addListener (this);
}

MultiMicroModulator::~MultiMicroModulator()
{
    tweaks.removeListener (this);
}

MultiCurveModulator* MultiMicroModulator::getCurveModulator (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) curveModulators.size()) ? curveModulators[(size_t) index].get() : nullptr;
}

const TweakInfo& MultiMicroModulator::getTweakInfo (int index) const
{
    // The shared amount shifts the list by one: with ten tweaks per modulator, index 12 is list
    // entry 11, the second modulator's "Active".
    return index == 0 ? multi_micro_modulator::amountInfo : tweaks.getTweakInfo (index - 1);
}

const Tweak& MultiMicroModulator::getTweak (int index) const
{
    return index == 0 ? amount : tweaks.getTweak (index - 1);
}

void MultiMicroModulator::setTweak (int index, const Tweak& value)
{
    if (index != 0)
    {
        tweaks.setTweak (index - 1, value);
        return;
    }
    // Handing the amount down replaces amounts set on single modulators.
    amount.copyFrom (value);
    // Each curve modulator notifies; the list passes that on to this modulator's listeners.
    for (auto& modulator : curveModulators)
        modulator->setTweak (MultiCurveModulator::amountTweak, amount);
}

} // namespace fx
