/*
 * Stores a colour parsed from style text and prints it as fixed-width hexadecimal.
 */
#include "maquillage/layout/LayoutColor.h"

#include "maquillage/layout/ColourExpression.h"

namespace maquillage
{

LayoutColor& LayoutColor::operator= (const juce::String& styleText)
{
    setValue (parseColourExpression (styleText));
    return *this;
}

void LayoutColor::setValue (juce::Colour newValue) noexcept
{
    value = newValue;
    markSet();
}

juce::String LayoutColor::toString() const
{
    // toHexString drops leading zeros, so a fully transparent 00FF8000 comes out as ff8000 and is
    // padded back.
    return juce::String::toHexString ((int) value.getARGB()).paddedLeft ('0', 8).toUpperCase();
}

bool LayoutColor::understands (const juce::String& styleText)
{
    return isWellFormedColourExpression (styleText);
}

} // namespace maquillage
