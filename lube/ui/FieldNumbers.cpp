/*
 * Parses and multiplies 64-bit integers, replacing a result that does not fit by the nearest
 * limit.
 */
#include "lube/ui/FieldNumbers.h"

#include <limits>

namespace lube::field_numbers
{

juce::int64 readWholeNumber (const juce::String& text)
{
    constexpr auto highest = std::numeric_limits<juce::int64>::max();
    constexpr auto lowest = std::numeric_limits<juce::int64>::min();
    auto t = text.getCharPointer();

    while (t.isWhitespace())
        ++t;

    const bool negative = *t == '-';

    if (*t == '-' || *t == '+')
        ++t;

    juce::int64 magnitude = 0;
    bool saturated = false;

    for (; t.isDigit(); ++t)
    {
        const auto digit = (juce::int64) (*t - '0');

        // Tested before multiplying, as signed overflow is undefined: after 922337203685477580 a
        // digit 7 still fits, an 8 does not.
        if (magnitude > (highest - digit) / 10)
            saturated = true;
        else
            magnitude = magnitude * 10 + digit;
    }

    // The lowest value itself also arrives here, since its magnitude exceeds the highest by one.
    if (saturated)
        return negative ? lowest : highest;

    return negative ? -magnitude : magnitude;
}

juce::int64 multiplySaturated (juce::int64 a, juce::int64 b)
{
    juce::int64 product = 0;

    if (! __builtin_mul_overflow (a, b, &product))
        return product;

    // An overflowing product has no zero factor, so the signs alone decide.
    return (a < 0) != (b < 0) ? std::numeric_limits<juce::int64>::min() : std::numeric_limits<juce::int64>::max();
}

} // namespace lube::field_numbers
