/*
 * Routes tweak 0 to the macro's power and tweak 1 to its amount; other indices read as invalid and
 * are ignored when set.
 */
#include "fx/fx/MacroTweaks.h"

#include "fx/fx/MacroFx.h"

namespace fx
{

namespace macro_tweaks
{
const TweakInfo infos[] = { { "Power", TweakInfo::boolean, 0, 3, 0.0, 1 }, { "Amount", TweakInfo::real, 0, 3, 0.0, 2 } };
} // namespace macro_tweaks

const TweakInfo& MacroTweaks::getTweakInfo (int index) const
{
    return juce::isPositiveAndBelow (index, 2) ? macro_tweaks::infos[index] : getInvalidInfo();
}

const Tweak& MacroTweaks::getTweak (int index) const
{
    if (index == MacroFx::powerTweak)
        return macro.power;
    if (index == MacroFx::amountTweak)
        return macro.amount;
    return getInvalidTweak();
}

void MacroTweaks::setTweak (int index, const Tweak& value)
{
    if (index == MacroFx::powerTweak)
        macro.setPower (value);
    else if (index == MacroFx::amountTweak)
        macro.setAmount (value);
    else
        return;
    // Sent after the macro has taken the value, so listeners read the new state; an unknown index
    // returns earlier and notifies nobody.
    notifyChanged();
}

} // namespace fx
