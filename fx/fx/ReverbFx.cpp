/*
 * Maps nine knobs straight onto a reverb unit's setters and getters, with no scaling in between.
 * Two overrides adjust the base behaviour: leaving bypass releases a freeze, and the declared pins
 * ask for no input history.
 */
#include "fx/fx/ReverbFx.h"

#include "fx/fx/ValueText.h"

namespace fx
{

namespace reverb_fx
{
using Unit = audio::ReverbUnit;

// Builds a row from a setter and getter pair; the lambdas copy the member pointers, so they stay
// valid after this returns. The getter serves both the knob position and the text.
TweakRow<Unit> row (const char* name, double defaultValue, void (Unit::*set) (double) noexcept, double (Unit::*get) () const noexcept)
{
    return { { name, TweakInfo::real, 0, 3, defaultValue, 1 }, [set] (Unit& u, double x) { (u.*set) (x); },
             [get] (const Unit& u) { return (u.*get)(); }, [get] (const Unit& u) { return value_text::plain ((u.*get)()); } };
}

const TableFx<Unit>::Rows& rows()
{
    static const TableFx<Unit>::Rows table { row ("Dry level", 0.5, &Unit::setDryLevel, &Unit::getDryLevel),
                                             row ("Wet level", 0.5, &Unit::setWetLevel, &Unit::getWetLevel),
                                             row ("Duration", 0.75, &Unit::setDuration, &Unit::getDuration),
                                             row ("Damping", 0.25, &Unit::setDamping, &Unit::getDamping),
                                             row ("Stereo Spread", 1.0, &Unit::setStereoSpread, &Unit::getStereoSpread),
                                             row ("Freeze", 0.0, &Unit::setFreeze, &Unit::getFreeze),
                                             row ("Room Size", 0.5, &Unit::setSize, &Unit::getSize),
                                             row ("LP Cutoff", 1.0, &Unit::setLowPassCutoff, &Unit::getLowPassCutoff),
                                             row ("HP Cutoff", 0.0, &Unit::setHighPassCutoff, &Unit::getHighPassCutoff) };
    return table;
}
} // namespace reverb_fx

ReverbFx::ReverbFx() : TableFx<audio::ReverbUnit> ("Reverb", std::make_unique<audio::ReverbUnit>(), reverb_fx::rows()) {}

void ReverbFx::setBypassed (bool shouldBeBypassed)
{
    // Tested before the base call, which may change what isBypassed() returns. Only the step from
    // bypassed to active releases the freeze; repeating either state does not.
    if (isBypassed() && ! shouldBeBypassed)
        getTypedUnit().releaseFreeze();
    TableFx<audio::ReverbUnit>::setBypassed (shouldBeBypassed);
}

void ReverbFx::declareUnitPins (audio::PinLayout& pins)
{
    TableFx<audio::ReverbUnit>::declareUnitPins (pins);
    // Must follow the base call, which could otherwise overwrite the zero.
    pins.historyMs = 0;
}

} // namespace fx
