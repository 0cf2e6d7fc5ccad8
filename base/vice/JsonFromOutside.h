#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace vice
{

/** Reads JSON that comes from outside the program (files, archives, downloads, hand edits, and
    strings inside them that hold JSON). A text is read only when it is within the size bound,
    strictly valid UTF-8 (a byte-order mark allowed), strictly JSON by its grammar (no junk after
    the value, no NaN, no comments, no control characters in strings), nested at most maxDepth
    deep, and holds no escape of U+0000 or of a lone surrogate. Only then does the toolkit's
    recursive parser, which a deep text would take past the end of the stack, see it. Any thread. */
struct JsonFromOutside
{
    static constexpr std::size_t maxBytes = 4 * 1024 * 1024;
    static constexpr int maxDepth = 64;

    /** The value of the text (an object or an array), or nothing when it is refused. */
    static std::optional<juce::var> parse (const void* data, std::size_t size);
    static std::optional<juce::var> parse (const juce::String& text);
};

} // namespace vice
