#pragma once

#include "mapping/Chip.h"
#include "mapping/ValuePins.h"

namespace mapping
{

/** An "on" setting and an "input": the invert flips the input while "on" is on; the filter passes
    only inputs equal to "on". */
template <bool filters>
class LogicSwitch : public Chip
{
public:
    LogicSwitch()
    {
        addInput ("on", on, "on");
        addInput ("input", input, "off");
        addOutput ("output", output);
    }

    void process (ChipPin*) override
    {
        if (! filters)
            output->set (on->get() ? ! input->get() : input->get());
        else if (input->get() == on->get())
            output->set (input->get());
    }

private:
    LogicPin* const on = new LogicPin (this);
    LogicPin* const input = new LogicPin (this);
    LogicPin* const output = new LogicPin (this);
};

using LogicInvert = LogicSwitch<false>;
using LogicFilter = LogicSwitch<true>;

} // namespace mapping
