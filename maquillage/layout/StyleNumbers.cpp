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
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }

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
    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;
    return digits.isNotEmpty() && digits.containsOnly ("0123456789");
}

std::optional<double> readStrictStyleDecimal (const juce::String& text)
{
    const auto t = text.trim().toStdString();

    if (t.empty() || ! (std::isdigit ((unsigned char) t.back()) || t.back() == '.'))
        return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars (t.data(), t.data() + t.size(), value, std::chars_format::general);

    if (error != std::errc() || end != t.data() + t.size() || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

std::optional<double> readStyleDecimal (const juce::String& text)
{
    const auto value = text.getDoubleValue();

    if (! std::isfinite (value))
        return std::nullopt;

    return value;
}

juce::String printStyleFloat (float value)
{
    char buffer[64] {};
    const auto [end, error] = std::to_chars (buffer, buffer + sizeof (buffer), value);
    juce::ignoreUnused (error);
    return juce::String (buffer, (size_t) (end - buffer));
}

} // namespace maquillage
