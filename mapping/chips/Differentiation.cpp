/*
 * Outputs the change between successive inputs; the first step is measured from 0.
 */
#include "mapping/chips/Differentiation.h"

#include <juce_core/juce_core.h>

#include <limits>

namespace mapping
{

void IntegerDifferenciation::process (ChipPin*)
{
    // Widened first: -2147483648 to 2147483647 is a step of 4294967295, beyond 32 bits.
    const auto step = (std::int64_t) input->get() - previous;
    previous = input->get();
    output->set ((std::int32_t) juce::jlimit<std::int64_t> (std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), step));
}

} // namespace mapping
