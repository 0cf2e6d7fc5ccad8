#pragma once

#include "fx/audio/ReverseBrakeUnit.h"
#include "fx/fx/ScratchBrakeFx.h"

namespace fx
{

/** "ReverseBrake": plays the recent past backwards, slowing to a stop, while it is switched on
    and not bypassed. */
class ReverseBrakeFx final : public ScratchBrakeFx
{
public:
    explicit ReverseBrakeFx (std::unique_ptr<audio::ReverseBrakeUnit> unit) : ScratchBrakeFx ("ReverseBrake", std::move (unit)) {}

protected:
    /** The bypass flag starts and stops the brake; the unit runs (recording or braking) only
        while the effect is switched on. */
    void processUnit (audio::ProcessBuffer<float>& buffer) override;
};

} // namespace fx
