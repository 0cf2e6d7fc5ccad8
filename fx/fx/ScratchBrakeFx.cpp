/*
 * Supplies the single Length row and the tempo wrapper for effects built on a scratch brake unit.
 * Both paths end in setBrakeTime in milliseconds, and the knob position is computed back from the
 * unit.
 */
#include "fx/fx/ScratchBrakeFx.h"

#include "fx/fx/LengthParametersWrapper.h"
#include "fx/fx/ValueText.h"

namespace fx
{

namespace scratch_brake_fx
{
using Brake = audio::ScratchBrakeUnit;

const TableFx<Brake>::Rows& rows()
{
    static const TableFx<Brake>::Rows list {
        { { "Length", TweakInfo::real, 1, 3, 0.5, 1 }, [] (Brake& u, double x) { u.setBrakeTime (LengthParametersWrapper::toMs (x)); },
          [] (const Brake& u) { return LengthParametersWrapper::toNormalised (u.getBrakeTime()); },
          [] (const Brake& u) { return value_text::milliseconds (u.getBrakeTime()); } },
    };
    return list;
}
} // namespace scratch_brake_fx

ScratchBrakeFx::ScratchBrakeFx (const juce::String& name, std::unique_ptr<audio::ScratchBrakeUnit> unit)
    : ScratchBrakeFx (name, *unit, std::move (unit))
{
}

// The lambda captures unitReference rather than unit, because unit may already be moved from and
// is only a constructor parameter, while the reference stays good as long as the unit lives.
ScratchBrakeFx::ScratchBrakeFx (const juce::String& name, audio::ScratchBrakeUnit& unitReference,
                                std::unique_ptr<audio::ScratchBrakeUnit>&& unit)
    : TableFx<audio::ScratchBrakeUnit> (name, std::move (unit), scratch_brake_fx::rows(),
                                        std::make_unique<LengthParametersWrapper> ([&unitReference] (double ms) { unitReference.setBrakeTime (ms); }))
{
}

} // namespace fx
