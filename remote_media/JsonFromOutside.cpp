#include "remote_media/JsonFromOutside.h"

namespace remote_media
{

namespace json_from_outside
{

/** JUCE reads the digits before a number's point into a 64-bit integer without a check: more
    than this many overflow it. */
constexpr int maximumIntegerDigits = 18;
constexpr int maximumExponentDigits = 4;

enum class NumberPart { integer, fraction, exponent };

struct Shape
{
    int deepest = 0;
    bool overlongNumber = false;
    /** Characters after the first top-level value closed; -1 while it is open. */
    int trailingNonBlank = -1;
};

/** The nesting of brackets outside strings, and whether anything but blanks follows the bracket
    that closes the first value. Stops early past the nesting limit. */
Shape scan (const juce::String& text)
{
    Shape shape;
    int depth = 0, digits = 0;
    bool inString = false, escaped = false;
    auto part = NumberPart::integer;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        auto c = *p;

        if (! inString)
        {
            // JUCE reads a number's integer digits into a 64-bit integer and its exponent into an int,
            // both without a check; its fraction digits are safe.
            if (c >= '0' && c <= '9')
                shape.overlongNumber = shape.overlongNumber || (part == NumberPart::integer && ++digits > maximumIntegerDigits)
                                                            || (part == NumberPart::exponent && ++digits > maximumExponentDigits);
            else if (c == '.')
                part = NumberPart::fraction;
            else if (c == 'e' || c == 'E')
                part = NumberPart::exponent, digits = 0;
            else if (! ((c == '-' || c == '+') && part == NumberPart::exponent))
                part = NumberPart::integer, digits = 0;
        }

        if (shape.trailingNonBlank >= 0)
        {
            if (! juce::CharacterFunctions::isWhitespace (c))
                ++shape.trailingNonBlank;
            continue;
        }

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }

        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            shape.deepest = juce::jmax (shape.deepest, ++depth);
        else if ((c == ']' || c == '}') && --depth == 0)
            shape.trailingNonBlank = 0;

        if (shape.deepest > maximumJsonNesting)
            break;
    }

    return shape;
}

} // namespace json_from_outside

juce::var parseJsonFromOutside (const juce::String& text)
{
    auto shape = json_from_outside::scan (text);

    if (shape.deepest == 0 || shape.deepest > maximumJsonNesting || shape.trailingNonBlank != 0 || shape.overlongNumber)
        return {};

    juce::var result;

    if (juce::JSON::parse (text, result).failed())
        return {};

    return result;
}

} // namespace remote_media
