#pragma once

#include "base/vice/XmlFromOutside.h"

#include <memory>

namespace maquillage
{

/** Parses the text of a skin document (or of a state or value stored by a skin) through the
    outside-XML reader; null with the reason in error when it is refused or does not parse. A
    fragment that goes under existing elements passes the nesting it may still add. */
std::unique_ptr<juce::XmlElement> parseSkinDocument (const juce::String& text, juce::String& error,
                                                     int maxDepth = vice::OutsideXmlBounds::defaultMaxDepth);

} // namespace maquillage
