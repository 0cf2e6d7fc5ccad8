/*
 * Converts between a style text and its index in a caller's name table by linear search; with
 * duplicate names the lowest index wins.
 */
#include "maquillage/layout/StyleNames.h"

namespace maquillage
{

int indexOfStyleName (std::span<const char* const> names, const juce::String& text)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (text == names[i])
            return (int) i;

    return -1;
}

juce::String styleNameAt (std::span<const char* const> names, int index, const char* fallback)
{
    return juce::isPositiveAndBelow (index, (int) names.size()) ? names[(size_t) index] : fallback;
}

} // namespace maquillage
