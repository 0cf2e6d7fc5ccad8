/*
 * Fills a list value from split style text or a ready array, marking it as set either way.
 */
#include "maquillage/layout/LayoutStringArray.h"

#include "maquillage/layout/StyleTokens.h"

namespace maquillage
{

LayoutStringArray& LayoutStringArray::operator= (const juce::String& styleText)
{
    splitStyleTokens (values, styleText, ",", {});
    markSet();
    return *this;
}

void LayoutStringArray::setValue (const juce::StringArray& newValues)
{
    values = newValues;
    markSet();
}

bool LayoutStringArray::understands (const juce::String& styleText)
{
    // A scratch array: the same split as in the assignment, without touching a value.
    juce::StringArray tokens;
    return splitStyleTokens (tokens, styleText, ",", {});
}

} // namespace maquillage
