#pragma once

#include "mapping/Chip.h"
#include "mapping/ValuePins.h"

namespace mapping
{

/** Passes on the store into the input that "on" selects ("inputOn" while on, "inputOff" while off);
    a change of the selection sends nothing. */
template <typename ValuePin>
class Switch : public Chip
{
public:
    Switch()
    {
        addInput ("on", on, "on");
        addInput ("inputOn", inputOn, inputOn->defaultString());
        addInput ("inputOff", inputOff, inputOff->defaultString());
        addOutput ("output", output);
    }

    void process (ChipPin* changed) override
    {
        if ((changed == inputOn && on->get()) || (changed == inputOff && ! on->get()))
            output->copyFrom (*changed);
    }

protected:
    LogicPin* const on = new LogicPin (this);
    ValuePin* const inputOn = new ValuePin (this);
    ValuePin* const inputOff = new ValuePin (this);
    ValuePin* const output = new ValuePin (this);
};

} // namespace mapping
