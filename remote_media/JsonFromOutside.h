#pragma once

#include <juce_core/juce_core.h>

namespace remote_media
{

/** The deepest nesting of arrays and objects read from a site's answer. JUCE's parser recurses once
    per level, so a deep answer would overflow the stack; no site nests anywhere near this. */
constexpr int maximumJsonNesting = 64;

/** Any thread. The JSON value of a site's answer: void when the text is empty, is no JSON, has
    anything but blanks after the value, or nests deeper than maximumJsonNesting. */
juce::var parseJsonFromOutside (const juce::String& text);

} // namespace remote_media
