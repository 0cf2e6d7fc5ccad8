/*
 * Puts an inner effect inside a leveller and gathers the tweaks of both, of their modulators and
 * of the macro itself into one list. Power switches the whole chain through the activation mode,
 * while Amount is fed to tweak 0 of both modulators.
 */
#include "fx/fx/MacroFx.h"

namespace fx
{

namespace macro_fx
{
Fx& declared (Fx& inner, audio::PinLayout& pins)
{
    inner.declarePins (pins);
    return inner;
}
} // namespace macro_fx

// The order matters: the name, the pins and the innerFx reference are all taken from inner before
// the leveller takes ownership, after which inner is null.
MacroFx::MacroFx (std::unique_ptr<Fx> inner)
    : Fx ("Macro" + inner->getName()), innerFx (macro_fx::declared (*inner, pins)), leveller (std::make_unique<LevellerFx> (std::move (inner))),
      innerModulator (innerFx), levellerModulator (*leveller)
{
    // Start values, set directly: nothing is switched or modulated until the first change.
    power.setValue (1.0, 0);
    amount.setAllValues (0.5);
    tweakList.addAllTweaks (macroTweaks, true);
    // The range starts at 1 because setAmount drives tweak 0 of each modulator.
    tweakList.addTweakRange (innerModulator, 1, -1, true);
    tweakList.addAllTweaks (innerFx, true);
    tweakList.addTweakRange (levellerModulator, 1, -1, true);
    tweakList.addListener (this);
}

MacroFx::~MacroFx()
{
    tweakList.removeListener (this);
}

void MacroFx::applyPower (bool on)
{
    setActivation (on ? 2 : 0);
    power.setBool (on, 0);
}

void MacroFx::setPower (const Tweak& value)
{
    const auto on = value.getBool (0);
    applyPower (on);
    if (on)
    {
        // The main beat time catches up with the live one.
        innerFx.setBeatTime (innerFx.getBeatTime (true), false);
        updateTimeTweaks (false);
    }
    power.copyFrom (value);
}

void MacroFx::setAmount (const Tweak& value)
{
    amount.copyFrom (value);
    levellerModulator.setTweak (0, amount);
    innerModulator.setTweak (0, amount);
    updateTimeTweaks (false);
}

void MacroFx::updateTimeTweaks (bool continuous)
{
    innerFx.updateTimeTweaks (continuous);
    // The qualified call reaches the base version; unqualified, it would call this override again
    // without end.
    Fx::updateTimeTweaks (continuous);
}

void MacroFx::setBeatLength (double beats)
{
    innerFx.setBeatLength (beats);
    notifyChanged();
}

} // namespace fx
