#include "base/vice/XmlFromOutside.h"

namespace vice
{

bool holdsLateProcessingInstruction (const juce::String& text)
{
    auto rest = text.trimStart();

    if (rest.startsWith ("<?xml"))
        rest = rest.fromFirstOccurrenceOf ("?>", false, false);

    return rest.contains ("<?");
}

std::unique_ptr<juce::XmlElement> parseXmlFromOutside (const juce::String& text)
{
    if (holdsLateProcessingInstruction (text))
        return {};

    return juce::parseXML (text);
}

} // namespace vice
