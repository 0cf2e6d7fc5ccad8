#pragma once

#include "mapping/chips/Switch.h"

namespace mapping
{

/** A switch that sends once per pair of one selection change and one input change, in either order,
    the input that the selection current at the second event chooses. */
template <typename ValuePin>
class SyncedInputsSwitch : public Switch<ValuePin>
{
public:
    void process (ChipPin* changed) override
    {
        const auto isSelection = changed == this->on;
        auto& waiting = isSelection ? inputPending : selectionPending;

        if (! waiting)
        {
            (isSelection ? selectionPending : inputPending) = true;
            return;
        }

        inputPending = selectionPending = false;
        this->output->copyFrom (this->on->get() ? *this->inputOn : *this->inputOff);
    }

private:
    bool inputPending = false;
    bool selectionPending = false;
};

} // namespace mapping
