#pragma once

#include "base/vice/JsonFromOutside.h"

namespace remote_media
{

/** The deepest nesting of arrays and objects read from a site's answer; no site nests anywhere
    near it. */
constexpr int maximumJsonNesting = vice::JsonFromOutside::maxDepth;

/** Any thread. The JSON value of a site's answer, read by the bounded reader of JSON from outside:
    void when it refuses the text (empty, no strict JSON, anything but blanks after the value,
    nested deeper than maximumJsonNesting). */
juce::var parseJsonFromOutside (const juce::String& text);

} // namespace remote_media
