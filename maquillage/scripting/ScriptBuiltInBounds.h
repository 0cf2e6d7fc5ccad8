#pragma once

#include <juce_core/juce_core.h>

namespace maquillage::script_built_in_bounds
{

/** Some of V8's built-ins run to their end in one step, deaf to the script time limit and to the
    heap's: "JSON.parse" of a huge text or "JSON.stringify" to one, "fill" or "Array.from" of a
    huge array-like, a sort without an order, a global regular expression or a text method over a
    huge text, a typed array's join. They would run for minutes, or ask for more than the heap
    may ever give, or for more parts than V8's largest array holds, which ends the whole program at
    once. The script this answers replaces them in a new context with versions that refuse such
    sizes with a RangeError the script can catch, and pin a length they checked so that a getter or
    a proxy cannot grow it behind the check.

    It runs as a V8 extension (ScriptBoundsExtension.h), which declares the one native it needs. */
juce::String boundingScript();

/** The bounds, far above what a skin reads or fills, far below what would exhaust the heap or keep
    the script thread for long. */
constexpr int maxJsonTextLength = 4 * 1024 * 1024;
constexpr int maxFilledElements = 8 * 1024 * 1024;
constexpr int maxSplitParts = 8 * 1024 * 1024;
constexpr int maxMatchedTextLength = 8 * 1024 * 1024;
constexpr int maxStringifiedLength = 32 * 1024 * 1024;
/** The elements of an array or a typed array that one step of a built-in may walk, deaf to the
    time limit. */
constexpr int maxUnheardElements = 64 * 1024;

} // namespace maquillage::script_built_in_bounds
