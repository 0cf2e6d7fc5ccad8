#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace core
{

namespace detail
{
    /** A whole number x as an I, held at I's limits instead of overflowing. x is not NaN. */
    template <typename I>
    I saturatingIntegral (double x) noexcept
    {
        constexpr auto lowest = static_cast<double> (std::numeric_limits<I>::min()); // -2^(bits-1), exact
        constexpr auto beyondHighest = -lowest;

        if (x >= beyondHighest)
            return std::numeric_limits<I>::max();

        if (x <= lowest)
            return std::numeric_limits<I>::min();

        return static_cast<I> (x);
    }
} // namespace detail

/** A start and a length; the end is start + length. A plain value: no synchronisation. */
template <typename T>
class Interval
{
public:
    Interval() noexcept = default;
    Interval (T intervalStart, T intervalLength) noexcept : start (intervalStart), length (intervalLength) {}

    /** Picks the vertical or the horizontal pair of a rectangle's coordinates. */
    Interval (T horizontalStart, T verticalStart, T horizontalLength, T verticalLength, bool vertical) noexcept
        : start (vertical ? verticalStart : horizontalStart),
          length (vertical ? verticalLength : horizontalLength)
    {}

    template <typename U>
        requires (std::is_same_v<T, float> && std::is_same_v<U, int>)
    explicit Interval (const Interval<U>& other) noexcept
        : start (static_cast<float> (other.start)), length (static_cast<float> (other.length))
    {}

    T getEnd() const noexcept { return start + length; }

    /** Maps a value from this interval linearly into the target. The fraction through this interval
        is taken in single precision. An integer target rounds to the nearest integer (ties to even
        for int, upwards for int64) and saturates at its type's limits; an empty source maps
        everything to the target's start. */
    template <typename U>
    U mapValue (T value, const Interval<U>& target) const noexcept
    {
        const auto fraction = static_cast<float> (value - start) / static_cast<float> (getEnd() - start);

        if (! std::isfinite (fraction))
            return target.start;

        const auto targetLength = target.getEnd() - target.start;

        if constexpr (std::is_same_v<U, int>)
        {
            const auto offset = std::nearbyint (fraction * static_cast<float> (targetLength));
            return detail::saturatingIntegral<int> (static_cast<double> (target.start) + offset);
        }
        else if constexpr (std::is_integral_v<U>)
        {
            // In double: single precision would lose whole units of 64-bit positions past 2^24.
            const auto mapped = static_cast<double> (target.start) + fraction * static_cast<double> (targetLength);
            return detail::saturatingIntegral<U> (std::floor (mapped + 0.5));
        }
        else
        {
            return target.start + static_cast<U> (fraction) * targetLength;
        }
    }

    T start {};
    T length {};

private:
    JUCE_LEAK_DETECTOR (Interval)
};

using Int64Pair = Interval<juce::int64>;
using DoubleRange = Interval<double>;

} // namespace core
