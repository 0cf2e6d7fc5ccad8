/*
 * Turns text such as "darker(withHue(red, 0.5), 0.2)" into a colour, and separately judges whether
 * such text is well formed. Both entry points share split, which peels the calls off from the
 * outside and leaves a base colour text. Parsing is lenient and ends in some colour for any text,
 * with white for unknown names and overlong input; the check runs stricter tests over the same
 * pieces. Nothing is kept between calls.
 */
#include "maquillage/layout/ColourExpression.h"

#include "maquillage/layout/StyleNumbers.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace maquillage
{
namespace ColourExpressionReading
{

// The order has to match openers, because openerAtStart casts an index in that table to this type.
enum class Function
{
    darker,
    brighter,
    contrasting,
    withHue,
    withSaturation,
    withBrightness,
    withRotatedHue,
    withMultipliedSaturation,
    withMultipliedBrightness
};

// The bracket is part of the match, so a bare function name is left to be read as a base colour.
constexpr const char* openers[] = { "darker(", "brighter(", "contrasting(", "withHue(", "withSaturation(",
                                     "withBrightness(", "withRotatedHue(", "withMultipliedSaturation(",
                                     "withMultipliedBrightness(" };

constexpr const char* hexCharacters = "0123456789ABCDEFabcdef";

struct Call
{
    Function function;
    float amount;
};

struct Expression
{
    std::vector<Call> calls; // outermost first
    juce::String base;
    bool wellFormed = true;
};

/** Amounts the toolkit's colour operations are defined for: darkening and brightening by a
    negative amount divides by zero or less, and a non-finite amount has no colour. */
float boundedAmount (Function function, double amount)
{
    switch (function)
    {
        case Function::darker:
        case Function::brighter:    return (float) juce::jlimit (0.0, (double) maxStyleMagnitude, amount);
        // The toolkit uses this amount as the alpha of black or white laid over the colour, hence
        // 0 to 1.
        case Function::contrasting: return (float) juce::jlimit (0.0, 1.0, amount);
        // Negative amounts make sense here, such as rotating the hue backwards by -0.25.
        default:                    return (float) juce::jlimit (-(double) maxStyleMagnitude, (double) maxStyleMagnitude, amount);
    }
}

/** A part of the expression's UTF-8 bytes. Every character the reading looks for is ASCII, and
    narrowing a view where the toolkit's string operations would copy the rest of the text at
    each nesting level keeps the reading linear. */
using Text = std::string_view;

Text trimmed (Text s)
{
    juce::CharPointer_UTF8 start (s.data()), end (s.data() + s.size());

    // The address is compared before the character is read, since a view need not end in a null.
    while (start.getAddress() < end.getAddress() && start.isWhitespace())
        ++start;

    // Steps back by whole UTF-8 characters, and moves the end only past those that are whitespace.
    for (auto before = end; before.getAddress() > start.getAddress() && (--before).isWhitespace();)
        end = before;

    return { start.getAddress(), (size_t) (end.getAddress() - start.getAddress()) };
}

/** Up to the last c, or all of s without one (as the toolkit's upToLastOccurrenceOf). */
Text upToLast (Text s, char c)
{
    const auto at = s.rfind (c);
    return at == Text::npos ? s : s.substr (0, at);
}

/** From after the last c, or all of s without one (as the toolkit's fromLastOccurrenceOf). */
Text fromLast (Text s, char c)
{
    const auto at = s.rfind (c);
    return at == Text::npos ? s : s.substr (at + 1);
}

/** At most the first n bytes, never cutting a character in two. */
Text prefix (Text s, size_t n)
{
    if (n >= s.size())
        return s;

    // Bytes of the form 10xxxxxx continue a character. Backing up to its first byte drops a
    // character that straddles the limit.
    while (n > 0 && ((unsigned char) s[n] & 0xc0) == 0x80)
        --n;

    return s.substr (0, n);
}

juce::String toString (Text s)
{
    return juce::String::fromUTF8 (s.data(), (int) s.size());
}

std::optional<Function> openerAtStart (Text s)
{
    for (size_t i = 0; i < std::size (openers); ++i)
        if (s.substr (0, std::strlen (openers[i])) == openers[i])
            return (Function) i;

    return std::nullopt;
}

/** The longest amount text read in full: without a comma the amount is the rest of the expression,
    of which a number reading needs only the start. */
constexpr size_t maxAmountText = 64;

Expression split (const juce::String& text)
{
    Expression expression;
    const auto* bytes = text.toRawUTF8();
    Text s (bytes, std::strlen (bytes));

    // The last bracket and last comma belong to the outermost call. "darker(withHue(red, 0.5),
    // 0.2)" first yields darker with 0.2 and leaves "withHue(red, 0.5)", which yields withHue with
    // 0.5 and leaves "red".
    while (const auto function = openerAtStart (s))
    {
        // Caps the number of calls; whatever text is left then becomes the base.
        if ((int) expression.calls.size() == maxStyleRepeats)
        {
            expression.wellFormed = false;
            break;
        }

        s.remove_prefix (std::strlen (openers[(size_t) *function]));
        // Has to be read before the next line cuts the bracket off. Text after the last bracket is
        // dropped by that cut, but the expression no longer counts as well formed.
        const bool closed = ! s.empty() && s.back() == ')';
        s = upToLast (s, ')');

        const bool hasComma = s.find (',') != Text::npos;
        const auto amountText = toString (trimmed (hasComma ? fromLast (s, ',') : prefix (s, maxAmountText)));
        const auto amount = readStyleDecimal (amountText);
        expression.wellFormed = expression.wellFormed && closed && hasComma && readStrictStyleDecimal (amountText).has_value();
        // An amount that can't be read becomes 0, so the call stays in the list.
        expression.calls.push_back ({ *function, boundedAmount (*function, amount.value_or (0.0)) });

        s = trimmed (upToLast (s, ','));
    }

    expression.base = toString (s);
    return expression;
}

juce::uint8 lowByte (std::int64_t value)
{
    // Wraps instead of clamping: 300 becomes 44 and -1 becomes 255.
    return (juce::uint8) (value & 0xff);
}

std::optional<juce::Colour> hexadecimal (const juce::String& s)
{
    if (! s.containsOnly ("0123456789ABCDEFabcdefxX"))
        return std::nullopt;

    // Eight digits start with the alpha: "80ff0000" is a half transparent red. Six digits get "ff"
    // in front and are opaque.
    if (s.length() == 8)
        return juce::Colour ((juce::uint32) s.getHexValue32());

    if (s.length() == 6)
        return juce::Colour ((juce::uint32) ("ff" + s).getHexValue32());

    if (s.startsWith ("0x") && s.length() == 10)
        return juce::Colour ((juce::uint32) s.fromLastOccurrenceOf ("0x", false, false).getHexValue32());

    return std::nullopt;
}

bool isWellFormedHexadecimal (const juce::String& s)
{
    // The lenient reading lets an x stand anywhere; here it may only be part of a leading "0x"
    // before eight digits.
    const auto digits = s.startsWith ("0x") && s.length() == 10 ? s.substring (2) : s;
    return digits.containsOnly (hexCharacters) && (digits.length() == 6 || digits.length() == 8);
}

juce::Colour hashed (const juce::String& s)
{
    int digits[6] {};
    int count = 0;

    for (auto p = s.getCharPointer() + 1; count < 6 && juce::CharacterFunctions::getHexDigitValue (*p) >= 0; ++p)
        digits[count++] = juce::CharacterFunctions::getHexDigitValue (*p);

    // Four or more digits are read as pairs, with missing ones as 0: "#12345" gives 12, 34, 50. Up
    // to three are doubled by the factor 17: "#f80" gives ff, 88, 00. Digits after the sixth are
    // ignored.
    if (count > 3)
        return juce::Colour ((juce::uint8) (digits[0] * 16 + digits[1]), (juce::uint8) (digits[2] * 16 + digits[3]),
                             (juce::uint8) (digits[4] * 16 + digits[5]));

    return juce::Colour ((juce::uint8) (digits[0] * 17), (juce::uint8) (digits[1] * 17), (juce::uint8) (digits[2] * 17));
}

bool isWellFormedHashed (const juce::String& s)
{
    const auto digits = s.substring (1);
    return digits.isNotEmpty() && digits.length() <= 8 && digits.containsOnly (hexCharacters);
}

juce::StringArray rgbParts (const juce::String& s)
{
    const auto open = s.indexOfChar ('(');
    const auto close = open < 0 ? -1 : s.indexOfChar (open, ')');
    juce::StringArray parts;

    if (open >= 3 && close > open)
    {
        parts.addTokens (s.substring (open + 1, close), ",", {});
        parts.trim();
        parts.removeEmptyStrings();
    }

    return parts;
}

bool hasRgbParentheses (const juce::String& s)
{
    const auto open = s.indexOfChar ('(');
    return open >= 3 && s.indexOfChar (open, ')') > open;
}

juce::Colour rgb (const juce::String& s)
{
    // An index past the end of a StringArray gives an empty string, so fewer than three parts are
    // no overrun.
    const auto parts = rgbParts (s);
    const bool percent = parts[0].containsChar ('%');
    std::int64_t channels[3] {};

    for (int i = 0; i < 3; ++i)
    {
        // The first part decides for all three channels. 20 percent gives 51; the limits keep the
        // rounding within the integer's range, and 200 percent, 510, then wraps to 254.
        if (percent)
            channels[i] = std::llround (juce::jlimit (-1.0e9, 1.0e9, readStyleDecimal (parts[i]).value_or (0.0) * 2.55));
        else
            channels[i] = readStyleInt64 (parts[i]);
    }

    return juce::Colour (lowByte (channels[0]), lowByte (channels[1]), lowByte (channels[2]));
}

bool isWellFormedRgb (const juce::String& s)
{
    const auto parts = rgbParts (s);

    if (! (s.startsWith ("rgb(") || s.startsWith ("rgba(")) || ! s.endsWithChar (')') || parts.size() < 3
        || parts.size() > 4)
        return false;

    const bool percent = parts[0].containsChar ('%');

    for (int i = 0; i < 3; ++i)
        if (percent ? ! readStrictStyleDecimal (parts[i].trimCharactersAtEnd ("%")) : ! isStyleInteger (parts[i]))
            return false;

    return parts.size() == 3 || readStrictStyleDecimal (parts[3]).has_value();
}

juce::Colour named (const juce::String& s)
{
    return juce::Colours::findColourForName (s, juce::Colours::white);
}

bool isKnownName (const juce::String& s)
{
    // Looks the name up with two different fallbacks. A known name gives the same colour twice, an
    // unknown one gives back the differing fallbacks.
    return juce::Colours::findColourForName (s, juce::Colour (0x00000001u))
        == juce::Colours::findColourForName (s, juce::Colour (0x00000002u));
}

juce::Colour baseColour (const juce::String& s)
{
    // isWellFormedBase tests in this same order, so a text is judged by the rules of the form it
    // is read as. Keep the two in step.
    if (const auto colour = hexadecimal (s))
        return *colour;

    if (s.startsWithChar ('#'))
        return hashed (s);

    // Without a pair of brackets the text is looked up as a name instead.
    if (s.startsWith ("rgb") && hasRgbParentheses (s))
        return rgb (s);

    return named (s);
}

bool isWellFormedBase (const juce::String& s)
{
    if (hexadecimal (s))
        return isWellFormedHexadecimal (s);

    if (s.startsWithChar ('#'))
        return isWellFormedHashed (s);

    if (s.startsWith ("rgb") && hasRgbParentheses (s))
        return isWellFormedRgb (s);

    return isKnownName (s);
}

juce::Colour apply (const Call& call, juce::Colour colour)
{
    switch (call.function)
    {
        case Function::darker:                   return colour.darker (call.amount);
        case Function::brighter:                 return colour.brighter (call.amount);
        case Function::contrasting:              return colour.contrasting (call.amount);
        case Function::withHue:                  return colour.withHue (call.amount);
        case Function::withSaturation:           return colour.withSaturation (call.amount);
        case Function::withBrightness:           return colour.withBrightness (call.amount);
        case Function::withRotatedHue:           return colour.withRotatedHue (call.amount);
        case Function::withMultipliedSaturation: return colour.withMultipliedSaturation (call.amount);
        case Function::withMultipliedBrightness: return colour.withMultipliedBrightness (call.amount);
    }

    return colour;
}

} // namespace ColourExpressionReading

juce::Colour parseColourExpression (const juce::String& text)
{
    using namespace ColourExpressionReading;

    if (text.length() > maxColourExpressionLength)
        return juce::Colours::white;

    const auto expression = split (text);
    auto colour = baseColour (expression.base);

    // The calls are stored outermost first, so going backwards applies the innermost one to the
    // base first. The order matters, as each call works on the previous result.
    for (auto call = expression.calls.rbegin(); call != expression.calls.rend(); ++call)
        colour = apply (*call, colour);

    return colour;
}

bool isWellFormedColourExpression (const juce::String& text)
{
    using namespace ColourExpressionReading;

    if (text.length() > maxColourExpressionLength)
        return false;

    const auto expression = split (text);
    return expression.wellFormed && isWellFormedBase (expression.base);
}

} // namespace maquillage
