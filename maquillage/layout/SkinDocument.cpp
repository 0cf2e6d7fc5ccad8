/*
 * Hands skin text to the outside-XML reader with the caller's nesting limit; the other bounds keep
 * their defaults.
 */
#include "maquillage/layout/SkinDocument.h"

namespace maquillage
{

std::unique_ptr<juce::XmlElement> parseSkinDocument (const juce::String& text, juce::String& error, int maxDepth)
{
    vice::OutsideXmlBounds bounds;
    bounds.maxDepth = maxDepth;
    return vice::parseXmlFromOutside (text, error, bounds);
}

} // namespace maquillage
