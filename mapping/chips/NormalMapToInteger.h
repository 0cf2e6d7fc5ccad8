#pragma once

#include "mapping/chips/Converter.h"

namespace mapping
{

/** Reads a relative encoder: the input's place in the forward normal range (tested first) or the
    backward one maps onto that direction's integer range; 0 outside both. Reacts to "input" only. */
class NormalMapToInteger : public NormalToInteger
{
public:
    NormalMapToInteger();

    void process (ChipPin* changed) override;

private:
    Int2Pin* const backwardIntegerRange = new Int2Pin (this);
    Double2Pin* const backwardNormalRange = new Double2Pin (this);
    Int2Pin* const forwardIntegerRange = new Int2Pin (this);
    Double2Pin* const forwardNormalRange = new Double2Pin (this);
};

} // namespace mapping
