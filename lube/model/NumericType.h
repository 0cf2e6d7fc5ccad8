#pragma once

#include "lube/model/BuiltinType.h"
#include "lube/model/DecimalNumberFormatter.h"
#include "lube/model/Range.h"
#include "lube/model/TextSearch.h"

#include <cmath>
#include <limits>

namespace lube
{

/** A builtin type whose values are numbers: domain, conversion, display text and search. */
template <typename T>
class NumericType : public BuiltinType<T>
{
public:
    bool isNumeric() const override { return true; }

    /** The closed interval from T's lowest to its highest value. */
    void getDomain (const ValueData&, Range<double>& result) const override
    {
        result = Range<double> (lowest(), false, highest(), false);
    }

    double toNumber (const ValueData& payload) const override { return (double) payload.get<T>(); }

    /** Integers take the number truncated toward zero; a NaN, or a number whose truncation T cannot
        hold, is refused rather than wrapped. Floats refuse numbers beyond their finite range. */
    bool fromNumber (ValueData& payload, double number) const override
    {
        const double stored = std::is_integral_v<T> ? std::trunc (number) : number;

        if (std::isnan (number) || ! fits (stored))
            return false;

        payload.set<T> ((T) stored);
        return true;
    }

    core::Owned<NumberFormatter> createNumberFormatter() const override
    {
        return core::Owned<NumberFormatter> (new DecimalNumberFormatter (std::is_integral_v<T> ? 0 : 3, {}, false));
    }

    bool isPrettyPrintable() const override { return true; }

    /** The formatter's text of the number when it lies in the domain, else the empty text.
        Integers are written from their own digits, which is the formatter's text without the
        rounding of 64-bit integers beyond 2^53 to a double. */
    juce::String prettyPrint (const ValueData& payload) const override
    {
        const double number = toNumber (payload);
        Range<double> domain (0.0, true, 0.0, true);
        getDomain (payload, domain);

        // A closed limit lets a NaN pass, and a NaN has no display text.
        if (std::isnan (number) || ! domain.contains (number))
            return {};

        if constexpr (std::is_integral_v<T>)
            return builtin_text::writeNative (payload.get<T>());
        else
            return createNumberFormatter()->format (number);
    }

    bool isSearchable() const override { return true; }

    bool matches (const ValueData& payload, const TextSearch& search) const override
    {
        return search.matches (prettyPrint (payload));
    }

protected:
    NumericType() = default;

private:
    static constexpr double lowest()  { return (double) std::numeric_limits<T>::lowest(); }
    static constexpr double highest() { return (double) std::numeric_limits<T>::max(); }

    /** Whether a number (already truncated for integers) converts to T without undefined behaviour:
        2^63 and 2^64 are exact doubles one beyond the largest 64-bit integers. */
    static bool fits (double number) noexcept
    {
        if constexpr (std::is_same_v<T, std::int64_t>)
            return number >= -9223372036854775808.0 && number < 9223372036854775808.0;
        else if constexpr (std::is_same_v<T, std::uint64_t>)
            return number >= 0.0 && number < 18446744073709551616.0;
        else
            return number >= lowest() && number <= highest();
    }
};

} // namespace lube
