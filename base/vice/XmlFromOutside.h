#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vice
{

/** The bounds within which XML from outside is read. The toolkit's parser and the XML tree it
    builds recurse once per nesting level, so a deep document overflows the stack. */
struct OutsideXmlBounds
{
    static constexpr int defaultMaxDepth = 256;
    static constexpr size_t defaultMaxBytes = 32 * 1024 * 1024;

    int maxDepth = defaultMaxDepth;   ///< the most elements open at once
    size_t maxBytes = defaultMaxBytes; ///< the longest text, in UTF-8 bytes
};

/** Why the text may not reach the toolkit's parser, or empty when it may. Refused: a text past the
    bounds; a document type declaration or any other "<!" markup but comments and CDATA (the
    toolkit expands entities from a DTD without limit, a self-referencing one forever); a processing
    instruction other than a leading XML declaration (the toolkit never finishes on some); a
    character reference to no XML character; a reference that starts with '<' (the toolkit parses
    it as elements); tags the toolkit would end elsewhere than a parser of XML (attributes without
    a quoted value); comments, CDATA and tags left open. Text is scanned as the toolkit reads it,
    so that the depth counted is the depth it builds. One pass, no recursion. */
juce::String findOutsideXmlRefusal (const juce::String& text, const OutsideXmlBounds& bounds = {});

/** Parses XML text that came from outside (a file, a setting, a download, a script): null with
    the reason in error when it is refused or does not parse. Any thread. */
std::unique_ptr<juce::XmlElement> parseXmlFromOutside (const juce::String& text, juce::String& error,
                                                       const OutsideXmlBounds& bounds = {});

/** The same, for callers that need no reason. */
std::unique_ptr<juce::XmlElement> parseXmlFromOutside (const juce::String& text);

} // namespace vice
