#pragma once

#include "mapping/Chip.h"
#include "mapping/TriggerPin.h"
#include "mapping/ValuePins.h"

namespace mapping
{

/** Fires "output" on every change of "input", whatever the value. */
class LogicToTrigger : public Chip
{
public:
    LogicToTrigger()
    {
        addInput ("input", input, input->defaultString());
        addOutput ("output", output);
    }

    void process (ChipPin*) override
    {
        const auto value = input->get();

        if (fires (value))
            output->fire();
    }

protected:
    virtual bool fires (bool) { return true; }

private:
    LogicPin* const input = new LogicPin (this);
    TriggerPin* const output = new TriggerPin (this);
};

/** An edge detector: fires when the input turns to `edge` (repeated values fire once). */
template <bool edge>
class LogicEdge : public LogicToTrigger
{
protected:
    bool fires (bool value) override
    {
        const auto turned = value == edge && previous != edge;
        previous = value;
        return turned;
    }

private:
    bool previous = false;
};

using LogicOn = LogicEdge<true>;
using LogicOff = LogicEdge<false>;

} // namespace mapping
