#pragma once

#include <juce_core/juce_core.h>

namespace program
{

/** What the update service answered: an error or message to show, or an offered version with its
    description and download page. Parsed from outside bytes: size-bounded and strictly decoded.
    Any thread. */
struct UpdateResponse
{
    bool failed = false;
    bool updateAvailable = false;
    juce::String version, description, link, message, error;

    /** An answer larger than this is not read. */
    static constexpr size_t maxAnswerSize = 64 * 1024;

    /** The answer's XML document (root name unchecked); failed when there is none. */
    static UpdateResponse parse (const void* bytes, size_t size);

    /** "+" is a blank and "%hh" the byte hh; the bytes are read as UTF-8 (malformed ones replaced).
        A "%" not followed by two hex digits stays as it is. */
    static juce::String decode (const juce::String& text);
};

} // namespace program
