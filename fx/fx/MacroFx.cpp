#include "fx/fx/MacroFx.h"

namespace fx
{

namespace macro_fx
{
const TweakInfo infos[] = { { "Power", TweakInfo::boolean, 0, 3, 0.0, 1 }, { "Amount", TweakInfo::real, 0, 3, 0.0, 2 } };
} // namespace macro_fx

MacroFx::MacroFx (std::unique_ptr<Fx> inner) : Fx ("Macro" + inner->getName()), innerFx (std::move (inner))
{
    innerFx->declarePins (pins);
    innerFx->addListener (this);
    power.setValue (1.0, 0);
    amount.setAllValues (0.5);
}

MacroFx::~MacroFx()
{
    innerFx->removeListener (this);
}

void MacroFx::applyPower (bool on)
{
    setActivation (on ? 2 : 0);
    power.setBool (on, 0);
}

void MacroFx::updateTimeTweaks (bool continuous)
{
    innerFx->updateTimeTweaks (continuous);
    Fx::updateTimeTweaks (continuous);
}

void MacroFx::setBeatLength (double beats)
{
    innerFx->setBeatLength (beats);
    notifyChanged();
}

const TweakInfo& MacroFx::getStaticTweakInfo (int index) const
{
    return juce::isPositiveAndBelow (index, (int) numMacroTweaks) ? macro_fx::infos[index] : getInvalidInfo();
}

const Tweak& MacroFx::getStaticTweak (int index) const
{
    if (index == powerTweak)
        return power;
    if (index == amountTweak)
        return amount;
    return getInvalidTweak();
}

void MacroFx::setStaticTweak (int index, const Tweak& value)
{
    if (index == powerTweak)
    {
        const auto on = value.getBool (0);
        applyPower (on);
        if (on)
        {
            // The main beat time catches up with the live one.
            innerFx->setBeatTime (innerFx->getBeatTime (true), false);
            updateTimeTweaks (false);
        }
        power.copyFrom (value);
    }
    else if (index == amountTweak)
    {
        amount.copyFrom (value);
        updateTimeTweaks (false);
    }
}

} // namespace fx
