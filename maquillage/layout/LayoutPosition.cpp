/*
 * Parses a length text into a unit and a number, and writes it back as text. Both the assignment
 * and understands() go through the same read(), but the assignment takes what it gets, while
 * understands() also checks the number and the exact suffix.
 */
#include "maquillage/layout/LayoutPosition.h"

#include "maquillage/layout/StyleNumbers.h"

namespace maquillage
{
namespace LayoutPositionText
{

// Result of splitting a text. For a keyword such as "auto", fixedValue holds the final value and
// number stays empty; otherwise number holds the digits still to be parsed.
struct Reading
{
    int unit = LayoutPosition::pixels;
    bool relativeToHeight = false;
    std::optional<int> fixedValue;
    juce::String number;
};

Reading read (const juce::String& styleText)
{
    auto t = styleText.trim();
    Reading reading;

    // The order of these tests matters: "50VW" also ends with 'W', so the window units must be
    // tested before the other-side units.
    if (t.endsWithChar ('%'))
        reading.unit = LayoutPosition::percent;
    else if (t == "auto")
        return { LayoutPosition::percent, false, LayoutPosition::autoValue, {} };
    else if (t == "children")
        return { LayoutPosition::children, false, LayoutPosition::childrenValue, {} };
    else if (t.endsWith ("VW") || t.endsWith ("VH"))
    {
        reading.unit = t.endsWith ("VW") ? LayoutPosition::viewportWidth : LayoutPosition::viewportHeight;
        // The argument is a set of characters, not a suffix: "50VH" passes the first call
        // unchanged and the second strips 'H' and 'V', leaving "50".
        t = t.trimCharactersAtEnd ("VW").trimCharactersAtEnd ("VH");
    }
    else if (t.endsWithChar ('W') || t.endsWithChar ('H'))
    {
        reading.unit = LayoutPosition::ownOtherSide;
        reading.relativeToHeight = t.endsWithChar ('H');
        t = t.trimCharactersAtEnd ("W").trimCharactersAtEnd ("H");
    }
    else if (t == "text")
        return { LayoutPosition::text, false, LayoutPosition::textValue, {} };

    // A percent sign can remain in front of the side letter: "100%H" arrives here as "100%" and
    // leaves as "100".
    reading.number = reading.unit == LayoutPosition::pixels ? t.trimCharactersAtEnd ("px") : t.trimCharactersAtEnd ("%");
    return reading;
}

} // namespace LayoutPositionText

LayoutPosition::LayoutPosition (const juce::String& styleText)
{
    *this = styleText;
}

LayoutPosition& LayoutPosition::operator= (const juce::String& styleText)
{
    if (styleText.isEmpty())
        return *this;

    const auto reading = LayoutPositionText::read (styleText);
    unit = reading.unit;
    relativeToHeight = reading.relativeToHeight ? 1 : 0;
    value = reading.fixedValue ? *reading.fixedValue : readStyleSize (reading.number);
    markSet();
    return *this;
}

void LayoutPosition::setValue (int newValue) noexcept
{
    // The unit stays as it was, so setting -1 on a percent position turns it into "auto".
    value = newValue;
    markSet();
}

juce::String LayoutPosition::toString() const
{
    const juce::String number (value);

    switch (unit)
    {
        case percent:        return isAuto() ? juce::String ("auto") : number + "%";
        case children:       return "children";
        case text:           return "text";
        // The optional percent sign is not restored: "100%H" comes back as "100H", which reads the
        // same.
        case ownOtherSide:   return number + (relativeToHeight != 0 ? "H" : "W");
        case viewportWidth:  return number + "VW";
        case viewportHeight: return number + "VH";
        default:             return number;
    }
}

bool LayoutPosition::understands (const juce::String& styleText)
{
    const auto reading = LayoutPositionText::read (styleText);

    if (reading.fixedValue)
        return true;

    // Indexed by Unit, so the order must follow the enum. The lists for children and text are
    // empty because those keywords have already returned above.
    static const juce::StringArray suffixes[] = { { "", "px" }, { "%" }, {}, {}, { "W", "H", "%W", "%H" }, { "VW" }, { "VH" } };
    const auto t = styleText.trim();
    // Only the end of the text was trimmed, so the number is a prefix and the rest is the suffix.
    // For "40xp" the number is "40", but the rest "xp" is not in the list and the text is refused.
    return isStyleInteger (reading.number) && std::abs (readStyleInt64 (reading.number)) <= maxStyleMagnitude
        && suffixes[reading.unit].contains (t.substring (reading.number.length()));
}

} // namespace maquillage
