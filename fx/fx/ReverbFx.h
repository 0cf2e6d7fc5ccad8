#pragma once

#include "fx/audio/ReverbUnit.h"
#include "fx/fx/TableFx.h"

namespace fx
{

/** "Reverb": Dry level, Wet level, Duration, Damping, Stereo Spread, Freeze, Room Size,
    LP Cutoff, HP Cutoff, all passed to the unit as they are. Switched back in from bypass, a
    freeze is released so the tail decays instead of hanging on. */
class ReverbFx final : public TableFx<audio::ReverbUnit>
{
public:
    ReverbFx();

    void setBypassed (bool shouldBeBypassed) override;

protected:
    /** The unit's pins without input history. */
    void declareUnitPins (audio::PinLayout& pins) override;
};

} // namespace fx
