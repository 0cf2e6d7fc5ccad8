/*
 * Turns the loosely typed arguments of a script call into C++ texts, numbers, integers and flags,
 * following JavaScript's coercions. The indexed readers fetch the value through argument, which
 * stands in undefined for a missing one, and hand it to a converter that tests the var's type case
 * by case. toInt32 builds on toNumber, and toNumber leaves non-empty texts to textNumber; arrays
 * are converted by recursion. Nothing is kept between calls.
 */
#include "maquillage/scripting/ScriptArguments.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace maquillage::script_arguments
{

juce::var argument (const juce::Array<juce::var>& arguments, int index)
{
    // Covers negative indexes as well as those past the end, so callers need no range check of
    // their own.
    return juce::isPositiveAndBelow (index, arguments.size()) ? arguments.getReference (index) : juce::var::undefined();
}

bool isAbsent (const juce::Array<juce::var>& arguments, int index)
{
    return argument (arguments, index).isUndefined();
}

namespace script_arguments_detail
{
juce::String numberText (double value)
{
    // NaN and the infinities are answered first, because the integer test and cast below are meant
    // for finite numbers.
    if (std::isnan (value))
        return "NaN";

    if (std::isinf (value))
        return value > 0 ? "Infinity" : "-Infinity";

    if (value == std::trunc (value) && std::abs (value) < 1e21)
        return juce::String ((juce::int64) value);

    // Shortest text that reads back as the same double, as JavaScript prints numbers.
    char buffer[64];
    auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
    // to_chars writes no terminating zero, so the length is taken from the end pointer it returns:
    // 2.5 fills three characters.
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

/** JavaScript's numeric literals in texts: unsigned 0x, 0o and 0b integers, else decimal. */
double textNumber (const juce::String& trimmed)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    if (trimmed == "Infinity" || trimmed == "+Infinity")
        return std::numeric_limits<double>::infinity();

    if (trimmed == "-Infinity")
        return -std::numeric_limits<double>::infinity();

    auto prefix = trimmed.substring (0, 2).toLowerCase();
    // Only an unsigned prefix picks another radix. "-0x10" begins with "-0", so it stays decimal
    // and is then refused for its 'x', giving NaN as in JavaScript.
    auto radix = prefix == "0x" ? 16 : prefix == "0o" ? 8 : prefix == "0b" ? 2 : 10;

    if (radix != 10)
    {
        auto digits = trimmed.substring (2);
        double value = 0.0;

        // A bare prefix such as "0x" is no number; without this test the loop would not run and
        // the result would be 0.
        if (digits.isEmpty())
            return nan;

        for (auto character : digits)
        {
            auto digit = juce::CharacterFunctions::getHexDigitValue (character);

            // getHexDigitValue answers -1 for what is no hexadecimal digit, and the second test
            // narrows the range to the radix: in "0b12" the 2 is refused.
            if (digit < 0 || digit >= radix)
                return nan;

            // "0x1F" goes 0, 1, then 1 * 16 + 15 = 31. Summing in a double means long literals
            // lose precision instead of wrapping round.
            value = value * radix + digit;
        }

        return value;
    }

    // strtod also reads hexadecimal floats, "inf" and "nan", which are no JavaScript numbers.
    if (trimmed.containsAnyOf ("xXpPiInN"))
        return nan;

    auto bytes = trimmed.toStdString();
    char* end = nullptr;
    auto parsed = std::strtod (bytes.c_str(), &end);
    // strtod stops at the first character it cannot use, so the text counts only if it was read to
    // its end: "1e3" gives 1000, while "12a" stops after two characters and gives NaN.
    return end == bytes.c_str() + bytes.size() ? parsed : nan;
}
} // namespace script_arguments_detail

juce::String toText (const juce::var& value)
{
    if (value.isUndefined())
        return "undefined";

    if (value.isVoid())
        return "null";

    if (value.isBool())
        return (bool) value ? "true" : "false";

    if (value.isInt() || value.isInt64() || value.isDouble())
        return script_arguments_detail::numberText ((double) value);

    if (auto* array = value.getArray())
    {
        juce::StringArray parts;

        // Inside an array null and undefined become empty texts, unlike on their own: [1, null,
        // [2, 3]] gives "1,,2,3".
        for (auto& element : *array)
            parts.add (element.isVoid() || element.isUndefined() ? juce::String() : toText (element));

        return parts.joinIntoString (",");
    }

    if (value.isObject())
        return "[object Object]";

    return value.toString();
}

double toNumber (const juce::var& value)
{
    // Undefined and null part ways here: the first is NaN, the second 0. A caller that wants a
    // default for a missing argument must therefore ask isAbsent first.
    if (value.isUndefined())
        return std::numeric_limits<double>::quiet_NaN();

    if (value.isVoid())
        return 0.0;

    if (value.isBool() || value.isInt() || value.isInt64() || value.isDouble())
        return (double) value;

    if (value.isString())
    {
        // The spaces around a number do not count, and a text of nothing but spaces is 0, like an
        // empty one. textNumber thus gets a trimmed text with at least one character.
        auto trimmed = value.toString().trim();
        return trimmed.isEmpty() ? 0.0 : script_arguments_detail::textNumber (trimmed);
    }

    if (auto* array = value.getArray())
        return array->isEmpty() ? 0.0 : array->size() == 1 ? toNumber (array->getFirst()) : std::numeric_limits<double>::quiet_NaN();

    return std::numeric_limits<double>::quiet_NaN();
}

int toInt32 (const juce::var& value)
{
    auto number = toNumber (value);

    if (! std::isfinite (number))
        return 0;

    // fmod keeps the sign of its first operand, so the result lies between -2^32 and 2^32, both
    // excluded. -1.5 is cut to -1, stays -1 here and becomes 4294967295 below.
    auto wrapped = std::fmod (std::trunc (number), 4294967296.0);

    if (wrapped < 0)
        wrapped += 4294967296.0;

    // The number is now in the range of uint32, which makes the first cast well defined; casting a
    // negative double to an unsigned type would not be. The second reinterprets the upper half as
    // negative: 4294967295 gives -1 and 2147483648 gives -2147483648.
    return (int) (juce::uint32) wrapped;
}

bool toFlag (const juce::var& value)
{
    if (value.isUndefined() || value.isVoid())
        return false;

    if (value.isBool())
        return (bool) value;

    if (value.isInt() || value.isInt64() || value.isDouble())
    {
        auto number = (double) value;
        return number != 0.0 && ! std::isnan (number);
    }

    // Only the length of a text matters, so "0" and "false" are both true.
    if (value.isString())
        return value.toString().isNotEmpty();

    // What is left are arrays and objects, which are true even when empty.
    return true;
}

// For an argument the call did not pass, these four give "undefined", NaN, 0 and false.
juce::String text (const juce::Array<juce::var>& arguments, int index)   { return toText (argument (arguments, index)); }
double number (const juce::Array<juce::var>& arguments, int index)       { return toNumber (argument (arguments, index)); }
int int32 (const juce::Array<juce::var>& arguments, int index)           { return toInt32 (argument (arguments, index)); }
bool flag (const juce::Array<juce::var>& arguments, int index)           { return toFlag (argument (arguments, index)); }

juce::StringArray textList (const juce::Array<juce::var>& arguments, int index)
{
    auto value = argument (arguments, index);
    juce::StringArray list;

    if (auto* array = value.getArray())
    {
        // Each element is converted on its own, so null gives "null" here and not the empty text
        // it gives within a joined array. An empty array gives an empty list.
        for (auto& element : *array)
            list.add (toText (element));
    }
    else
    {
        // A missing argument also lands here and yields one entry, "undefined"; callers that treat
        // it differently need isAbsent.
        list.add (toText (value));
    }

    return list;
}

} // namespace maquillage::script_arguments
