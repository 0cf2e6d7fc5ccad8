#include "mapping/chips/IntegerAccumulatorGate.h"

#include <limits>

namespace mapping
{

IntegerAccumulatorGate::IntegerAccumulatorGate()
{
    addInput ("flushValue", flushValue, "1");
    addInput ("gateValue", gateValue, "1");
    addInput ("incoming", incoming, incoming->defaultString());
    addOutput ("outgoing", outgoing);
}

void IntegerAccumulatorGate::process (ChipPin* changed)
{
    if (changed != incoming)
        return;

    // Kept in 64 bits: 32-bit ticks cannot overflow a total that is flushed once it reaches the gate.
    total += incoming->get();

    if ((total < 0 ? -total : total) < (std::int64_t) gateValue->get())
        return;

    const auto flush = flushValue->get();
    const auto negated = flush == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -flush;
    total > 0 ? outgoing->set (flush) : outgoing->set (negated);
    total = 0;
}

} // namespace mapping
