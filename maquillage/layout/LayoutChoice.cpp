/*
 * Maps style names to table indexes and back, one lookup serving both reading and the name check.
 */
#include "maquillage/layout/LayoutChoice.h"

#include "maquillage/layout/StyleNames.h"

namespace maquillage
{

void LayoutChoice::setValue (int newValue) noexcept
{
    value = newValue;
    markSet();
}

juce::String LayoutChoice::toString() const
{
    return styleNameAt (names, value, fallbackName);
}

void LayoutChoice::read (const juce::String& styleText)
{
    // Unlisted text looks up as a negative index, which jmax raises to 0.
    setValue (juce::jmax (0, indexOfStyleName (names, styleText)));
}

bool LayoutChoice::isName (std::span<const char* const> names, const juce::String& styleText)
{
    return indexOfStyleName (names, styleText) >= 0;
}

} // namespace maquillage
