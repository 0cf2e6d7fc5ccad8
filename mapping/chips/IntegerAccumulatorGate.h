#pragma once

#include "mapping/Chip.h"
#include "mapping/ValuePins.h"

#include <cstdint>

namespace mapping
{

/** Turns encoder ticks into coarser steps: the ticks on "incoming" add up until their size reaches
    "gateValue"; then "flushValue" (or its negation, for a total of 0 or less) goes out and the total
    starts again from 0. */
class IntegerAccumulatorGate : public Chip
{
public:
    IntegerAccumulatorGate();

    void process (ChipPin* changed) override;

private:
    IntPin* const flushValue = new IntPin (this);
    IntPin* const gateValue = new IntPin (this);
    IntPin* const incoming = new IntPin (this);
    IntPin* const outgoing = new IntPin (this);
    std::int64_t total = 0;
};

} // namespace mapping
