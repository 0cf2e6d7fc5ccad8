/*
 * Makes two-input logic chips from a single template. The combining function is a template
 * argument, so each gate is a type of its own and stores no function pointer.
 */
#pragma once

#include "mapping/Chip.h"
#include "mapping/ValuePins.h"

namespace mapping
{

/** "output" = combine ("input1", "input2"), recomputed on every change. */
template <bool (*combine) (bool, bool)>
class LogicGate : public Chip
{
public:
    LogicGate()
    {
        addInput ("input1", input1, "off");
        addInput ("input2", input2, "off");
        addOutput ("output", output);
    }

    // Which pin changed does not matter, because both inputs are read again.
    void process (ChipPin*) override { output->set (combine (input1->get(), input2->get())); }

private:
    LogicPin* const input1 = new LogicPin (this);
    LogicPin* const input2 = new LogicPin (this);
    LogicPin* const output = new LogicPin (this);
};

namespace logic_gates
{
    inline bool both (bool a, bool b) noexcept   { return a && b; }
    inline bool either (bool a, bool b) noexcept { return a || b; }
    // Inequality of two bools is exclusive or: on with off gives on, on with on gives off.
    inline bool differ (bool a, bool b) noexcept { return a != b; }
} // namespace logic_gates

using LogicAnd = LogicGate<&logic_gates::both>;
using LogicOr = LogicGate<&logic_gates::either>;
using LogicXor = LogicGate<&logic_gates::differ>;

} // namespace mapping
