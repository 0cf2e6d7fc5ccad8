#include "lube/model/DecimalNumberFormatter.h"

#include "lube/model/BuiltinText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace lube
{

namespace decimal_number_formatter
{

/** Fixed notation of a finite, non-negative number with the given decimals, correctly rounded. */
inline std::string toFixed (double magnitude, int decimals)
{
    std::string buffer ((std::size_t) (400 + decimals), '\0');
    const auto result = std::to_chars (buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::fixed, decimals);
    buffer.resize ((std::size_t) (result.ptr - buffer.data()));
    return buffer;
}

/** Whether the exact value lies halfway between two numbers of the given decimals. The digit after
    the last decimal is then 5 and every later digit 0; 40 more digits settle it, because a double
    never comes that close to a tie without being one. */
inline bool isTie (double magnitude, int decimals)
{
    const auto digits = toFixed (magnitude, decimals + 41);
    const auto next = digits.find ('.') + (std::size_t) decimals + 1;
    return digits[next] == '5' && digits.find_first_not_of ('0', next + 1) == std::string::npos;
}

} // namespace decimal_number_formatter

DecimalNumberFormatter::DecimalNumberFormatter (int numberOfDecimals, const juce::String& unitSuffix, bool emptyMeansNaN)
    : decimals (numberOfDecimals), suffix (unitSuffix), emptyIsNaN (emptyMeansNaN)
{
}

juce::String DecimalNumberFormatter::format (double number) const
{
    if (decimals < 0)
        return juce::String (number);

    if (decimals == 0)
    {
        // The current rounding mode, to nearest with halves to even; integers of any size are
        // written without converting them to an integer type.
        const double rounded = std::isnan (number) ? 0.0 : std::nearbyint (number);
        const bool fitsInt64 = rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0;
        return (fitsInt64 ? juce::String ((std::int64_t) rounded) : builtin_text::write (rounded)) + suffix;
    }

    if (emptyIsNaN && std::isnan (number))
        return {};

    return formatFixed (number) + suffix;
}

juce::String DecimalNumberFormatter::formatFixed (double number) const
{
    if (! std::isfinite (number))
        return builtin_text::write (number);

    // More decimals than the smallest subnormal has digits change nothing.
    const int places = juce::jmin ((int) decimals, 1100);
    const double magnitude = std::abs (number);
    const double rounded = decimal_number_formatter::isTie (magnitude, places)
                             ? std::nextafter (magnitude, std::numeric_limits<double>::infinity())
                             : magnitude;
    const auto digits = decimal_number_formatter::toFixed (rounded, places);
    return juce::String (number < 0 ? "-" + digits : digits);
}

bool DecimalNumberFormatter::parse (const juce::String& text, double& result) const
{
    auto t = text.trim();
    const auto unit = suffix.trim();

    if (unit.isNotEmpty() && t.endsWith (unit))
        t = t.dropLastCharacters (unit.length()).trimEnd();

    while (t.startsWithChar ('+'))
        t = t.substring (1).trimStart();

    if (t.isEmpty())
    {
        if (! emptyIsNaN)
            return false;

        result = std::numeric_limits<double>::quiet_NaN();
        return true;
    }

    // from_chars takes no "+" and no hexadecimal here, and "inf" and "nan" are refused below.
    const std::string bytes = t.toStdString();
    double parsed = 0.0;
    const auto [end, error] = std::from_chars (bytes.data(), bytes.data() + bytes.size(), parsed);

    if (error != std::errc() || end != bytes.data() + bytes.size() || ! std::isfinite (parsed))
        return false;

    result = parsed;
    return true;
}

} // namespace lube
