#pragma once

#include "mapping/Chip.h"
#include "mapping/ValuePins.h"

namespace mapping
{

/** A relative encoder as steps: a forward step count on "incOutput" or a backward one on "decOutput",
    one of the two per change; 0 on "incOutput" outside both ranges. Reacts to "input" only. */
class NormalMapToIncDecSelector : public Chip
{
public:
    NormalMapToIncDecSelector();

    void process (ChipPin* changed) override;

private:
    NormalPin* const input = new NormalPin (this);
    IntPin* const incOutput = new IntPin (this);
    IntPin* const decOutput = new IntPin (this);
    Int2Pin* const backwardSelectorRange = new Int2Pin (this);
    Double2Pin* const backwardNormalRange = new Double2Pin (this);
    Int2Pin* const forwardSelectorRange = new Int2Pin (this);
    Double2Pin* const forwardNormalRange = new Double2Pin (this);
};

} // namespace mapping
