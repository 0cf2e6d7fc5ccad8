#include "mapping/PinText.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <cmath>
#include <limits>
#include <string>

namespace mapping
{

namespace pin_text
{

namespace detail_pin_text
{

/** The text's bytes from its first non-blank character on. */
std::string numberStart (const juce::String& text)
{
    return text.trimStart().toStdString();
}

template <typename T>
juce::String writeGeneral (T value)
{
    if (std::isnan (value))
        return "nan";

    char buffer[64];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::general, 6);
    return juce::String (buffer, static_cast<size_t> (result.ptr - buffer));
}

/** A number from_chars would not give: one too large is refused, one too small (a subnormal, which
    the printed form of a number near the smallest normal one can be) reads as the nearest double. */
std::optional<double> readOutOfRange (const std::string& number)
{
    static const locale_t plain = newlocale (LC_ALL_MASK, "C", nullptr);
    const double value = strtod_l (number.c_str(), nullptr, plain);
    return std::isfinite (value) ? std::optional<double> (value) : std::nullopt;
}

} // namespace detail_pin_text

std::int64_t readInteger (const juce::String& text)
{
    const auto bytes = detail_pin_text::numberStart (text);
    const bool negative = ! bytes.empty() && bytes[0] == '-';
    const size_t first = (! bytes.empty() && (bytes[0] == '-' || bytes[0] == '+')) ? 1 : 0;

    // Accumulated towards the sign's side so that the most negative value fits too.
    std::int64_t value = 0;
    constexpr auto high = std::numeric_limits<std::int64_t>::max();
    constexpr auto low = std::numeric_limits<std::int64_t>::min();

    for (size_t i = first; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
    {
        const int digit = bytes[i] - '0';

        if (negative)
            value = (value < (low + digit) / 10) ? low : value * 10 - digit;
        else
            value = (value > (high - digit) / 10) ? high : value * 10 + digit;
    }

    return value;
}

std::optional<double> readDecimal (const juce::String& text)
{
    auto bytes = detail_pin_text::numberStart (text);

    if (bytes.size() > 1 && bytes[0] == '+' && bytes[1] != '-')
        bytes.erase (0, 1);

    // Only digits, a point, signs and exponents take part: from_chars would also read nan, inf and hex.
    const auto end = bytes.find_first_not_of ("0123456789.+-eE");
    const auto* start = bytes.data();
    double value = 0.0;
    const auto [stop, error] = std::from_chars (start, start + (end == std::string::npos ? bytes.size() : end), value);

    if (error == std::errc::result_out_of_range)
        return detail_pin_text::readOutOfRange (std::string (start, stop));

    if (error != std::errc() || stop == start)
        return 0.0;

    return std::isfinite (value) ? std::optional<double> (value) : std::nullopt;
}

juce::String write (double value)       { return detail_pin_text::writeGeneral (value); }
juce::String write (float value)        { return detail_pin_text::writeGeneral (value); }
juce::String write (std::int64_t value) { return juce::String (value); }

} // namespace pin_text

} // namespace mapping
