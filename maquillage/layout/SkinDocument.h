#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace maquillage
{

/** Parses the text of a skin document; null with the reason in error when it does not parse.
    Processing instructions past the XML declaration are refused: the toolkit's parser loops
    forever on one inside an element that is not closed, and skins have no use for them. */
std::unique_ptr<juce::XmlElement> parseSkinDocument (const juce::String& text, juce::String& error);

} // namespace maquillage
