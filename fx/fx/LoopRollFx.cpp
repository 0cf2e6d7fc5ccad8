/*
 * Connects one length tweak to a loop roll unit and turns the activation state into start and stop
 * calls. The unit holds the length in milliseconds: the tweak and the wrapper both write it there,
 * and reading the tweak converts it back to the knob's scale, so a length set through the wrapper
 * shows up in the tweak too.
 */
#include "fx/fx/LoopRollFx.h"

#include "fx/fx/LengthParametersWrapper.h"
#include "fx/fx/ValueText.h"

namespace fx
{

namespace loop_roll_fx
{
const TweakInfo lengthInfo { "Length", TweakInfo::real, 1, 3, 0.5, 1 };

std::unique_ptr<ParametersWrapper> wrapperFor (audio::LoopRollUnit& unit)
{
    return std::make_unique<LengthParametersWrapper> ([&unit] (double ms) { unit.setLoopLength (ms); });
}
} // namespace loop_roll_fx

// Here std::move only casts, as the target constructor takes an rvalue reference, so *unit is
// still valid in whichever order the two arguments are evaluated.
LoopRollFx::LoopRollFx (std::unique_ptr<audio::LoopRollUnit> unit) : LoopRollFx (*unit, std::move (unit)) {}

LoopRollFx::LoopRollFx (audio::LoopRollUnit& unitReference, std::unique_ptr<audio::LoopRollUnit>&& unit)
    : UnitFx (unitReference.isSlipMode() ? "SlipRoll" : "LoopRoll", std::move (unit), loop_roll_fx::wrapperFor (unitReference)),
      roll (unitReference)
{
}

const TweakInfo& LoopRollFx::getStaticTweakInfo (int index) const
{
    return index == 0 ? loop_roll_fx::lengthInfo : getInvalidInfo();
}

const Tweak& LoopRollFx::getStaticTweak (int index) const
{
    if (index != 0)
        return getInvalidTweak();
    length.setValue (LengthParametersWrapper::toNormalised (roll.getLoopLength()), 0);
    return length;
}

void LoopRollFx::setStaticTweak (int index, const Tweak& value)
{
    // A NaN would pass through jlimit unchanged, so non-finite values are dropped before the
    // clamp.
    if (index != 0 || ! std::isfinite (value.getValue (0)))
        return;
    roll.setLoopLength (LengthParametersWrapper::toMs (juce::jlimit (0.0, 1.0, value.getValue (0))));
    length.copyFrom (value);
}

juce::String LoopRollFx::getStaticTweakText (int index, int) const
{
    return index == 0 ? value_text::milliseconds (roll.getLoopLength()) : juce::String();
}

void LoopRollFx::processUnit (audio::ProcessBuffer<float>& buffer)
{
    const auto state = getActivationState();
    if (state == starting)
        roll.startRoll();
    else if (state == stopping)
        roll.stopRoll();
    roll.process (buffer);
}

} // namespace fx
