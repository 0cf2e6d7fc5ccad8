#pragma once

#include "mapping/Chip.h"
#include "mapping/ValuePins.h"

namespace mapping
{

/** Sends each store into "input" to "outputOn" while "on" is on, to "outputOff" otherwise. */
template <typename ValuePin>
class SwitchInv : public Chip
{
public:
    SwitchInv()
    {
        addInput ("on", on, "on");
        addInput ("input", input, input->defaultString());
        addOutput ("outputOn", outputOn);
        addOutput ("outputOff", outputOff);
    }

    void process (ChipPin* changed) override
    {
        if (changed == input)
            (on->get() ? outputOn : outputOff)->copyFrom (*input);
    }

private:
    LogicPin* const on = new LogicPin (this);
    ValuePin* const input = new ValuePin (this);
    ValuePin* const outputOn = new ValuePin (this);
    ValuePin* const outputOff = new ValuePin (this);
};

} // namespace mapping
