#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace remote_media
{

/** A sign-in redirect handed to the program from outside: "<scheme>://auth/<site>/?code=..&state=..".
    Read without JUCE's URL decoding (see parseQueryFromOutside). Any thread. */
struct RedirectAddress
{
    juce::String authority, path;
    juce::StringPairArray parameters;

    /** Nothing when the text is no such address or its query is not valid UTF-8 once decoded. */
    static std::optional<RedirectAddress> parse (const juce::String& text);
};

} // namespace remote_media
