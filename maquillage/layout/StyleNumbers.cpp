/*
 * Reads the numbers in style texts without overflow and prints floats back. The integer readers
 * all go through readStyleInt64 and clamp its result to their own range. The decimal readers use
 * std::from_chars, either on the whole trimmed text or on the prefix that leadingDecimalLength
 * measures.
 */
#include "maquillage/layout/StyleNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace maquillage
{

std::int64_t readStyleInt64 (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();

    while (p.isWhitespace())
        ++p;

    const bool negative = *p == '-';

    if (negative)
        ++p;

    constexpr auto limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t magnitude = 0;

    for (; p.isDigit(); ++p)
    {
        const auto digit = (std::int64_t) (*p - '0');
        // Tests before multiplying, so the product can't overflow: at 922337203685477580 a digit 7
        // still gives exactly the limit, while an 8 saturates. Once saturated, further digits
        // leave the value at the limit.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }

    // The magnitude never exceeds the int64 maximum, so negating it can't overflow.
    return negative ? -magnitude : magnitude;
}

int readStyleInt (const juce::String& text) noexcept
{
    return (int) juce::jlimit<std::int64_t> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                             readStyleInt64 (text));
}

int readStyleSize (const juce::String& text) noexcept
{
    return (int) juce::jlimit<std::int64_t> (-maxStyleMagnitude, maxStyleMagnitude, readStyleInt64 (text));
}

bool isStyleInteger (const juce::String& text) noexcept
{
    // A lone "-" leaves an empty rest and fails, as do "+5" and " 5".
    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;
    return digits.isNotEmpty() && digits.containsOnly ("0123456789");
}

std::optional<double> readStrictStyleDecimal (const juce::String& text)
{
    const auto t = text.trim().toStdString();

    if (t.empty() || ! (std::isdigit ((unsigned char) t.back()) || t.back() == '.'))
        return std::nullopt;

    double value = 0;
    // std::from_chars takes no leading plus, so "+5" gives nothing here although readStyleDecimal
    // accepts it. The comparison of end below rejects "5 5".
    const auto [end, error] = std::from_chars (t.data(), t.data() + t.size(), value, std::chars_format::general);

    if (error != std::errc() || end != t.data() + t.size() || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

namespace style_numbers
{
/** Length of the decimal number a text starts with: digits, a fraction and an exponent. */
size_t leadingDecimalLength (const std::string& t)
{
    auto digitsFrom = [&t] (size_t i) { while (i < t.size() && std::isdigit ((unsigned char) t[i])) ++i; return i; };
    auto i = digitsFrom (0);

    if (i < t.size() && t[i] == '.')
        i = digitsFrom (i + 1);

    if (i == 0 || (i == 1 && t[0] == '.'))
        return 0;

    if (i < t.size() && (t[i] == 'e' || t[i] == 'E'))
    {
        auto j = i + 1;

        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;

        // An exponent counts only with digits of its own: "12e3px" gives 4, but "3em" gives 1.
        if (const auto end = digitsFrom (j); end > j)
            i = end;
    }

    return i;
}
} // namespace style_numbers

std::optional<double> readStyleDecimal (const juce::String& text)
{
    // Lenient like the toolkit's reading (trailing text ignored, no number reads as 0), without its
    // integer overflow on long exponents.
    auto t = text.trimStart().toStdString();
    const bool negative = ! t.empty() && t[0] == '-';

    if (! t.empty() && (t[0] == '-' || t[0] == '+'))
        t.erase (0, 1);

    // Without this test these words would have no leading digits and read as 0.
    const auto word = juce::String (t.substr (0, 3)).toLowerCase();

    if (word == "nan" || word == "inf")
        return std::nullopt;

    const auto length = style_numbers::leadingDecimalLength (t);

    if (length == 0)
        return 0.0;

    double value = 0;
    const auto [end, error] = std::from_chars (t.data(), t.data() + length, value, std::chars_format::general);
    juce::ignoreUnused (end);

    if (error == std::errc::result_out_of_range)
    {
        // Out of range covers both directions, and the exponent's sign tells them apart: "1e-999"
        // becomes 0, "1e999" gives nothing.
        const auto exponent = t.find_first_of ("eE");
        const bool tiny = exponent != std::string::npos && exponent + 1 < length && t[exponent + 1] == '-';

        if (! tiny)
            return std::nullopt;

        value = 0.0;
    }
    else if (error != std::errc() || ! std::isfinite (value))
    {
        return std::nullopt;
    }

    return negative ? -value : value;
}

juce::String printStyleFloat (float value)
{
    char buffer[64] {};
    // The shortest form of a float always fits in 64 characters, so the error can be ignored.
    const auto [end, error] = std::to_chars (buffer, buffer + sizeof (buffer), value);
    juce::ignoreUnused (error);
    return juce::String (buffer, (size_t) (end - buffer));
}

} // namespace maquillage
