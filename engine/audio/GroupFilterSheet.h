#pragma once

#include <juce_core/juce_core.h>

namespace marlowfen_engine
{

/** The built-in tweak sheet of a column's filter: the values a macro FX around the two-filter effect
    takes so that its knob sweeps from a low-pass (below the middle) through a dry middle to a
    high-pass (above it). Made once, on first use; any thread after that. */
const juce::MemoryBlock& getGroupFilterSheet();

} // namespace marlowfen_engine
