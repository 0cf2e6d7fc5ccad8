#pragma once

#include "fx/audio/ScratchBrakeUnit.h"
#include "fx/fx/TableFx.h"

namespace fx
{

/** What the two tape-stop effects share: one tweak, "Length" (10 .. 6000 ms, can follow the
    tempo), the time the brake takes to come to a stop. */
class ScratchBrakeFx : public TableFx<audio::ScratchBrakeUnit>
{
public:
    ScratchBrakeFx (const juce::String& name, std::unique_ptr<audio::ScratchBrakeUnit> unit);

private:
    /** The reference is taken before the unit is handed on (the wrapper needs it). */
    ScratchBrakeFx (const juce::String& name, audio::ScratchBrakeUnit& unitReference, std::unique_ptr<audio::ScratchBrakeUnit>&& unit);
};

} // namespace fx
