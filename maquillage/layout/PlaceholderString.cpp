/*
 * Keeps a text together with the template it came from, so that new values can be filled in later.
 * setText is the centre: it collects the keys, expands the template with the held values and works
 * out whether it is resolved. applyValues replaces the held values and sends the template through
 * setText again, while setPlainText drops the template.
 */
#include "maquillage/layout/PlaceholderString.h"

#include "maquillage/layout/Placeholders.h"

namespace maquillage
{

namespace placeholder_string_cpp
{
bool holdsBraces (const juce::String& text)
{
    return text.contains ("{{") || text.contains ("}}");
}

/** Whether the values fill every placeholder of the template: braces that a value brings (a file
    named "{{x}}.wav") are text to show, not a placeholder left open. */
bool fillsEveryPlaceholder (const juce::String& templateText, const juce::StringPairArray& values)
{
    auto blanks = values;

    // With every value blank, braces still left belong to the template: for "{{a}}.wav" and a =
    // "{{x}}" this leaves ".wav", which is resolved.
    for (const auto& key : values.getAllKeys())
        blanks.set (key, {});

    return ! holdsBraces (expandAppFunctions (templateText, blanks));
}
} // namespace placeholder_string_cpp

using namespace placeholder_string_cpp;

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

    // Copied first, since applyValues passes templateText itself as newText.
    text = newText;
    // extractPlaceholderKeys only appends, so the old keys must go first.
    keys.clear();
    plain = false;

    if (extractPlaceholderKeys (text, keys))
    {
        templateText = text;
        text = expandAppFunctions (templateText, values);
        resolved = fillsEveryPlaceholder (templateText, values);
    }
    else
    {
        templateText = {};
        resolved = ! holdsBraces (text);
    }

    return true;
}

bool PlaceholderString::setPlainText (const juce::String& newText, bool force)
{
    // A text equal to an expanded template is still taken: the template must go, or later values
    // would replace the plain text.
    if (! force && newText == text && templateText.isEmpty())
        return false;

    text = newText;
    templateText = {};
    keys.clear();
    resolved = true;
    plain = true;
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
