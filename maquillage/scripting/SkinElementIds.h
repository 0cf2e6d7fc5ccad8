#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace maquillage
{

class SkinSource;

/** The ids of the selected skin's elements, in document order, inclusions ("source" attributes)
    followed; null when the application document or its body cannot be read. Inclusions are
    followed at most maxInclusionDepth deep and maxInclusions times, so a skin that includes itself
    ends. Message thread only. */
std::unique_ptr<juce::StringArray> collectElementIds (SkinSource& source);

/** collectElementIds over a skin found at a path: a folder or an ".xml" document (a folder source)
    or a ".zip" archive; null for anything else or a path that does not exist. */
std::unique_ptr<juce::StringArray> listElementIds (const juce::String& path);

} // namespace maquillage
