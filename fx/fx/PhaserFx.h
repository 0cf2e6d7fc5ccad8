#pragma once

#include "fx/audio/PhaserUnit.h"
#include "fx/fx/TableFx.h"

namespace fx
{

/** "Phaser": Feedback, Depth (the wet share), Min frequency and Max frequency of the sweep (mel
    scale, 80 .. 12000 Hz) and Rate (0.01 .. 30 Hz, can follow the tempo). The unit runs from the
    effect's start to its stop. */
class PhaserFx final : public TableFx<audio::PhaserUnit>
{
public:
    explicit PhaserFx (int channels);

protected:
    void processUnit (audio::ProcessBuffer<float>& buffer) override;

private:
    /** Takes the unit. */
    explicit PhaserFx (audio::PhaserUnit* unit);
};

} // namespace fx
