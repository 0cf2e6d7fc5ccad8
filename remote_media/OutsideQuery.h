#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace remote_media
{

/** The name=value pairs of a query string from outside (a redirect the browser brought, a site's
    form-encoded answer): "+" and percent escapes decoded to bytes, which must then be strictly
    valid UTF-8 without zero bytes, or nothing comes back. JUCE's own decoding of escapes must never
    see such text. A name given twice keeps its first value. Any thread. */
std::optional<juce::StringPairArray> parseQueryFromOutside (const juce::String& query);

} // namespace remote_media
