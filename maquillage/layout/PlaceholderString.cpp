#include "maquillage/layout/PlaceholderString.h"

#include "maquillage/layout/Placeholders.h"

namespace maquillage
{

PlaceholderString::PlaceholderString() = default;

PlaceholderString::PlaceholderString (const juce::String& newText)
{
    setText (newText, false);
}

PlaceholderString& PlaceholderString::operator= (const juce::String& newText)
{
    setText (newText, false);
    return *this;
}

bool PlaceholderString::setText (const juce::String& newText, bool force)
{
    if (! force && newText == text)
        return false;

    text = newText;
    keys.clear();

    if (extractPlaceholderKeys (text, keys))
    {
        templateText = text;
        text = expandAppFunctions (templateText, values);
    }
    else
    {
        templateText = {};
    }

    resolved = ! (text.contains ("{{") || text.contains ("}}"));
    return true;
}

bool PlaceholderString::applyValues (const juce::StringPairArray& newValues)
{
    values = newValues;

    if (templateText.isNotEmpty())
        return setText (templateText, true);

    resolved = true;
    return false;
}

} // namespace maquillage
