#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace vice
{

/** The bounds within which JSON from outside is read. The toolkit's parser recurses once per level
    of nesting, and sums a number's whole part in a 64-bit integer and its exponent in an int: past
    these bounds the stack overflows or the sums do. A caller whose own format allows more or asks
    for less (a shader's header, a script's value) gives its own. */
struct OutsideJsonBounds
{
    static constexpr std::size_t defaultMaxBytes = 4 * 1024 * 1024;
    static constexpr int defaultMaxDepth = 64;
    /** No value in a pack needs an exponent past 9999. */
    static constexpr int defaultMaxExponentDigits = 4;
    /** More overflow the int the toolkit sums them in. */
    static constexpr int mostExponentDigits = 9;

    std::size_t maxBytes = defaultMaxBytes;          ///< the longest text, in UTF-8 bytes
    int maxDepth = defaultMaxDepth;                  ///< the most arrays and objects open at once
    int maxExponentDigits = defaultMaxExponentDigits; ///< an exponent's digits after its leading zeros
};

/** Reads JSON that comes from outside the program (files, archives, downloads, hand edits, and
    strings inside them that hold JSON). A text is read only when it is within the size bound,
    strictly valid UTF-8 (a byte-order mark allowed), strictly JSON by its grammar (no junk after
    the value, no NaN, no comments, no control characters in strings), nested at most maxDepth
    deep, with numbers whose parts the toolkit reads without overflow, and holds no escape of U+0000 or of a lone surrogate. Only then does the toolkit's
    recursive parser, which a deep text would take past the end of the stack, see it. Any thread. */
struct JsonFromOutside
{
    static constexpr std::size_t maxBytes = OutsideJsonBounds::defaultMaxBytes;
    static constexpr int maxDepth = OutsideJsonBounds::defaultMaxDepth;

    /** The value of the text (an object or an array), or nothing when it is refused. */
    static std::optional<juce::var> parse (const void* data, std::size_t size, const OutsideJsonBounds& bounds = {});
    static std::optional<juce::var> parse (const juce::String& text, const OutsideJsonBounds& bounds = {});
};

} // namespace vice
