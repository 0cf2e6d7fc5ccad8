#pragma once

#include "mapping/PinText.h"

#include <array>
#include <limits>
#include <type_traits>

namespace mapping
{

/** The text forms of the value pins (see ValuePin). */
namespace pin_texts
{

struct StringText
{
    static bool parse (const juce::String& text, juce::String& value) { value = text; return true; }
    static juce::String print (const juce::String& value) { return value; }
    static juce::String defaultText() { return {}; }
};

/** Exactly "on" or "off": capitals, digits and blanks are refused. */
struct LogicText
{
    static bool parse (const juce::String& text, bool& value)
    {
        if (text != "on" && text != "off")
            return false;

        value = (text == "on");
        return true;
    }

    static juce::String print (bool value) { return value ? "on" : "off"; }
    static juce::String defaultText() { return "off"; }
};

/** Entries separated by line feeds; the empty text is the empty list. */
struct StringArrayText
{
    static bool parse (const juce::String& text, juce::StringArray& value)
    {
        value = text.isEmpty() ? juce::StringArray() : juce::StringArray::fromTokens (text, "\n", {});
        return true;
    }

    static juce::String print (const juce::StringArray& value) { return value.joinIntoString ("\n"); }
    static juce::String defaultText() { return {}; }
};

/** A decimal integer. A signed 32-bit value saturates at its limits (a text without digits reads 0);
    an unsigned one refuses a number outside its range. */
template <typename T>
struct IntegerText
{
    static bool fits (std::int64_t number)
    {
        return number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max();
    }

    static bool parse (const juce::String& text, T& value)
    {
        const auto number = pin_text::readInteger (text);

        if (std::is_unsigned_v<T> && ! fits (number))
            return false;

        value = pin_text::readSaturated<T> (text);
        return true;
    }

    static juce::String print (T value) { return pin_text::write (static_cast<std::int64_t> (value)); }
    static juce::String defaultText() { return "0"; }
};

/** A decimal number within [Range::low, Range::high]; a number the double range cannot hold is refused. */
template <typename T, typename Range>
struct BoundedDecimalText
{
    static bool parse (const juce::String& text, T& value)
    {
        const auto number = pin_text::readDecimal (text);

        // Written so that a NaN could never pass.
        if (! number.has_value() || ! (*number >= Range::low && *number <= Range::high))
            return false;

        value = static_cast<T> (*number);
        return true;
    }

    static juce::String print (T value) { return pin_text::write (value); }
    static juce::String defaultText() { return "0"; }
};

struct AnyRange
{
    static constexpr double low = -std::numeric_limits<double>::max();
    static constexpr double high = std::numeric_limits<double>::max();
};

struct NormalRange
{
    static constexpr double low = 0.0;
    static constexpr double high = 1.0;
};

struct PolarRange
{
    static constexpr double low = -1.0;
    static constexpr double high = 1.0;
};

using DecimalText = BoundedDecimalText<double, AnyRange>;
using NormalText = BoundedDecimalText<float, NormalRange>;
using PolarText = BoundedDecimalText<double, PolarRange>;

/** Two numbers of the form `Single`'s, separated by a space: the first read from the start, the second
    from after the first space; a text with nothing after a space is refused, leaving both values. */
template <typename T, typename Single>
struct PairText
{
    static bool parse (const juce::String& text, std::array<T, 2>& value)
    {
        T first {};
        T second {};
        const int space = text.indexOfChar (' ');

        if (! Single::parse (text, first) || space < 0 || space + 1 >= text.length()
            || ! Single::parse (text.substring (space + 1), second))
            return false;

        value = { first, second };
        return true;
    }

    static juce::String print (const std::array<T, 2>& value) { return Single::print (value[0]) + " " + Single::print (value[1]); }
    static juce::String defaultText() { return "0 0"; }
};

} // namespace pin_texts

} // namespace mapping
