#pragma once

#include "mapping/ValuePins.h"
#include "mapping/chips/ToTrigger.h"

namespace mapping
{

/** Fires on every change of a logic value. */
class LogicToTrigger : public ToTrigger<LogicPin>
{
};

/** An edge detector: fires when the input turns to `edge` (repeated values fire once). */
template <bool edge>
class LogicEdge : public LogicToTrigger
{
protected:
    bool fires (const bool& value) override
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
