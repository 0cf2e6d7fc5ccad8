#pragma once

#include "mapping/Chip.h"
#include "mapping/TriggerPin.h"
#include "mapping/ValuePins.h"

namespace mapping
{

/** Passes "incoming" on while "forward" is on, and once when "forward" is stored or "clone" fires.
    "forwardNoTraverse" opens or closes the gate silently. */
template <typename ValuePin>
class Gate : public Chip
{
public:
    Gate()
    {
        addInput ("clone", clone, {});
        addInput ("forward", forward, "off");
        addInput ("forwardNoTraverse", forwardNoTraverse, "off");
        addInput ("incoming", incoming, incoming->defaultString());
        addOutput ("outgoing", outgoing);
    }

    void process (ChipPin* changed) override
    {
        if (changed == forwardNoTraverse)
            forward->assign (forwardNoTraverse->get());
        else if (changed == clone || forward->get())
            outgoing->copyFrom (*incoming);
    }

private:
    TriggerPin* const clone = new TriggerPin (this);
    LogicPin* const forward = new LogicPin (this);
    LogicPin* const forwardNoTraverse = new LogicPin (this);
    ValuePin* const incoming = new ValuePin (this);
    ValuePin* const outgoing = new ValuePin (this);
};

} // namespace mapping
