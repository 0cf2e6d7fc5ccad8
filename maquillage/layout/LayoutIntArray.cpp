/*
 * Splits a style text at white space into a list of integers and joins the list back with commas.
 * Assignment accepts what it can read of each token, while understands demands that the tokens be
 * empty or integers.
 */
#include "maquillage/layout/LayoutIntArray.h"

#include "maquillage/layout/StyleNumbers.h"
#include "maquillage/layout/StyleTokens.h"

namespace maquillage
{
namespace LayoutIntArrayText
{

constexpr const char* separators = " \t\r\n";

} // namespace LayoutIntArrayText

LayoutIntArray& LayoutIntArray::operator= (const juce::String& styleText)
{
    juce::StringArray tokens;
    splitStyleTokens (tokens, styleText, LayoutIntArrayText::separators, "\"");
    values.clearQuick();

    for (const auto& token : tokens)
        values.add (readStyleInt (token));

    markSet();
    return *this;
}

void LayoutIntArray::setValue (const juce::Array<int>& newValues)
{
    values = newValues;
    markSet();
}

void LayoutIntArray::set (int index, int value)
{
    if (index < 0)
        return;

    // With three elements, index 7 appends a fourth at position 3; the gap is not filled.
    if (index < values.size())
        values.set (index, value);
    else
        values.add (value);
}

juce::String LayoutIntArray::toString() const
{
    juce::StringArray texts;

    for (auto value : values)
        texts.add (juce::String (value));

    return texts.joinIntoString (", ");
}

bool LayoutIntArray::understands (const juce::String& styleText)
{
    juce::StringArray tokens;

    if (! splitStyleTokens (tokens, styleText, LayoutIntArrayText::separators, "\""))
        return false;

    // toString writes 1 and 2 as "1, 2", which splits into "1," and "2"; trimming the comma lets
    // that text pass.
    for (const auto& token : tokens)
        if (token.isNotEmpty() && ! isStyleInteger (token.trimCharactersAtEnd (",")))
            return false;

    return true;
}

} // namespace maquillage
