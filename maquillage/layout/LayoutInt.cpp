/*
 * Reads whole-number style texts and checks, more strictly than assignment does, whether a text is
 * one.
 */
#include "maquillage/layout/LayoutInt.h"

#include "maquillage/layout/StyleNumbers.h"

namespace maquillage
{

LayoutInt& LayoutInt::operator= (const juce::String& styleText)
{
    value = readStyleInt (styleText);
    markSet();
    return *this;
}

void LayoutInt::setValue (int newValue) noexcept
{
    value = newValue;
    markSet();
}

bool LayoutInt::understands (const juce::String& styleText)
{
    const auto t = styleText.trim();
    // "12px" is tested as "12" and "50%" as "50"; a blank text is refused beforehand.
    return t.isNotEmpty() && isStyleInteger (t.endsWith ("px") ? t.dropLastCharacters (2) : t.trimCharactersAtEnd ("%"));
}

} // namespace maquillage
