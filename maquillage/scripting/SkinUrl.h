#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A skin's "source" or picture reference split into its path and its query parameters
    ("scripts/edit.js?{{name}}=loop&x=%2B1"), decoded as juce::URL decodes them ("+" is a space,
    "%2B" a plus). juce::URL builds its texts from the decoded bytes unchecked; here the decoded
    bytes pass the strict UTF-8 check, and malformed sequences become U+FFFD. Any thread. */
struct SkinUrl
{
    juce::String path;
    juce::StringArray names, values;

    static SkinUrl parse (const juce::String& text);

    /** "+" becomes a space and "%hh" the byte hh; the bytes are then read as UTF-8. */
    static juce::String decode (const juce::String& text);
};

} // namespace maquillage
