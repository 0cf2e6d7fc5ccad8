#pragma once

#include "base/vice/XmlFromOutside.h"

#include <memory>

namespace maquillage
{

/** The deepest nesting a skin document is read with. Deeper than the layout builds (which leaves
    out what lies past its own bound and says so), so a skin with a few levels too many still loads
    as before, and shallow enough for the toolkit's recursive parser and tree. */
constexpr int maxSkinDocumentDepth = 1024;

/** Parses the text of a skin document (or of a state or value stored by a skin) through the
    outside-XML reader; null with the reason in error when it is refused or does not parse. A
    fragment that goes under existing elements passes the nesting it may still add. */
std::unique_ptr<juce::XmlElement> parseSkinDocument (const juce::String& text, juce::String& error,
                                                     int maxDepth = maxSkinDocumentDepth);

} // namespace maquillage
