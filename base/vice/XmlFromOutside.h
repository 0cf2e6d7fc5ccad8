#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vice
{

/** True when a processing instruction ("<?") follows the declaration: the toolkit's parser never
    finishes on some of them. */
bool holdsLateProcessingInstruction (const juce::String& text);

/** Parses XML text that came from outside (a file, a setting, a download). A processing
    instruction after the declaration is refused unparsed. Any thread. */
std::unique_ptr<juce::XmlElement> parseXmlFromOutside (const juce::String& text);

} // namespace vice
