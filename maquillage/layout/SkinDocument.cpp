#include "maquillage/layout/SkinDocument.h"

#include "base/vice/XmlFromOutside.h"

namespace maquillage
{

std::unique_ptr<juce::XmlElement> parseSkinDocument (const juce::String& text, juce::String& error)
{
    error = {};
    if (vice::holdsLateProcessingInstruction (text))
    {
        error = "processing instructions are not allowed in skin documents";
        return {};
    }

    juce::XmlDocument document (text);
    auto parsed = document.getDocumentElement();

    if (parsed == nullptr)
        error = document.getLastParseError().isNotEmpty() ? document.getLastParseError() : juce::String ("empty document");

    return parsed;
}

} // namespace maquillage
