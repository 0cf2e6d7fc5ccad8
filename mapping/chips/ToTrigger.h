#pragma once

#include "mapping/Chip.h"
#include "mapping/TriggerPin.h"

#include <type_traits>
#include <utility>

namespace mapping
{

/** Fires "output" on every store into "input", whatever the value; subclasses may fire on some only. */
template <typename ValuePin>
class ToTrigger : public Chip
{
public:
    ToTrigger()
    {
        addInput ("input", input, input->defaultString());
        addOutput ("output", output);
    }

    void process (ChipPin*) override
    {
        if (fires (input->get()))
            output->fire();
    }

protected:
    virtual bool fires (const std::remove_cvref_t<decltype (std::declval<ValuePin>().get())>&) { return true; }

private:
    ValuePin* const input = new ValuePin (this);
    TriggerPin* const output = new TriggerPin (this);
};

} // namespace mapping
