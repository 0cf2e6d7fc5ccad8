#pragma once

#include <juce_core/juce_core.h>

#include <span>

namespace maquillage
{

/** The index of the name that equals the text exactly, or -1. */
int indexOfStyleName (std::span<const char* const> names, const juce::String& text);

/** The name at the index, or the fallback outside the table. */
juce::String styleNameAt (std::span<const char* const> names, int index, const char* fallback);

} // namespace maquillage
