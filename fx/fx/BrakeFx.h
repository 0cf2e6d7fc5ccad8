#pragma once

#include "fx/audio/BrakeUnit.h"
#include "fx/fx/ScratchBrakeFx.h"

namespace fx
{

/** "Brake": a tape stop of the live signal while switched on. */
class BrakeFx final : public ScratchBrakeFx
{
public:
    explicit BrakeFx (std::unique_ptr<audio::BrakeUnit> unit) : ScratchBrakeFx ("Brake", std::move (unit)) {}

protected:
    /** Starts the brake on the first block, stops it on the last, and always runs the unit: a
        bypassed brake is one that is not braking. */
    void processUnit (audio::ProcessBuffer<float>& buffer) override;
};

} // namespace fx
