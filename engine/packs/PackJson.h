#pragma once

#include "base/vice/JsonFromOutside.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace marlowfen_engine
{

/** Reads the JSON of pack, session and track description files, which come from anywhere (archives,
    downloads, hand edits). A text is read only when it is within the size bound, strictly valid
    UTF-8 (a byte-order mark allowed), strictly JSON by its grammar (no junk after the value, no
    NaN, no comments, no control characters in strings), nested at most maxDepth deep, and holds no
    escape of U+0000 or of a lone surrogate (the base toolkit's reader of outside JSON).
    Fields are read with defaults: a field of the wrong type, or a number that is not finite, reads
    as absent. Any thread. */
struct PackJson
{
    static constexpr std::size_t maxBytes = vice::JsonFromOutside::maxBytes;
    static constexpr int maxDepth = vice::JsonFromOutside::maxDepth;

    /** The value of the text (an object or an array), or nothing when it is refused. */
    static std::optional<juce::var> parse (const void* data, std::size_t size);
    /** parse of the file's bytes; nothing for a missing or larger file. */
    static std::optional<juce::var> readFile (const juce::File& file);

    /** An object with properties (the toolkit counts arrays as objects too). */
    static bool isObject (const juce::var& value) { return value.getDynamicObject() != nullptr; }
    static bool has (const juce::var& object, const char* key);
    static juce::String getString (const juce::var& object, const char* key, const juce::String& fallback = {});
    /** A finite number, or a boolean as 0 or 1; else the fallback. */
    static double getNumber (const juce::var& object, const char* key, double fallback = 0.0);
    /** A number within the int range, truncated; else the fallback. */
    static int getInt (const juce::var& object, const char* key, int fallback = 0);
    static bool getBool (const juce::var& object, const char* key, bool fallback = false);
    /** The array, or an empty one. */
    static juce::Array<juce::var> getArray (const juce::var& object, const char* key);

    /** Indented JSON text of a value, as the pack writer stores it. */
    static juce::String toText (const juce::var& value);
};

} // namespace marlowfen_engine
