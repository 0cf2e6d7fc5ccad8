/*
 * Reads a flag from style text by stripping its marks and comparing what remains with the two
 * literals, or else treating it as a key description. The key state is sampled during assignment,
 * so pressing the key later changes nothing until the text is assigned again.
 */
#include "maquillage/layout/LayoutBool.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{
namespace LayoutBoolText
{

juce::String withoutTrailingMarks (const juce::String& text)
{
    return text.trimCharactersAtEnd ("!");
}

juce::String keyDescription (const juce::String& condition)
{
    return condition.trimCharactersAtStart ("!");
}

} // namespace LayoutBoolText

LayoutBool& LayoutBool::operator= (const juce::String& styleText)
{
    forced = styleText.endsWithChar ('!');
    const auto condition = LayoutBoolText::withoutTrailingMarks (styleText);

    if (condition == "true" || condition == "false")
    {
        value = condition == "true";
    }
    else
    {
        const auto key = juce::KeyPress::createFromDescription (LayoutBoolText::keyDescription (condition));
        // With F5 up, "!F5" gives false != true, so the flag is true; with F5 held down it gives
        // true != true and the flag is false.
        value = key.isCurrentlyDown() != condition.startsWithChar ('!');
    }

    if (forced)
        forcedValue = value;

    markSet();
    return *this;
}

void LayoutBool::setValue (bool newValue) noexcept
{
    value = newValue;
    markSet();
}

void LayoutBool::mergeFrom (const LayoutBool& other) noexcept
{
    if (! forced || other.forced)
    {
        forced = other.forced;

        // An unforced flag answers from value alone, so forcedValue matters only when the other
        // flag is forced.
        if (other.forced)
            forcedValue = other.forcedValue;

        value = other.value;
    }

    markSet();
}

juce::String LayoutBool::toString() const
{
    return juce::String (getValue() ? "true" : "false") + (forced ? "!" : "");
}

bool LayoutBool::understands (const juce::String& styleText)
{
    const auto condition = LayoutBoolText::withoutTrailingMarks (styleText);
    return condition == "true" || condition == "false"
        || juce::KeyPress::createFromDescription (LayoutBoolText::keyDescription (condition)).isValid();
}

} // namespace maquillage
