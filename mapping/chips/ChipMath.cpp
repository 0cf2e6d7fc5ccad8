/*
 * Stateless number helpers for the chips, written so that NaN and out-of-range input still give a
 * defined result where an integer is produced.
 */
#include "mapping/chips/ChipMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mapping::chip_math
{

std::int32_t roundToInt (double value) noexcept
{
    // NaN would fail both limit tests below and reach the cast, which is undefined for it.
    if (std::isnan (value))
        return 0;

    constexpr auto lowest = (double) std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = (double) std::numeric_limits<std::int32_t>::max();

    if (value <= lowest)
        return std::numeric_limits<std::int32_t>::min();

    if (value >= highest)
        return std::numeric_limits<std::int32_t>::max();

    const auto below = std::floor (value);
    const auto fraction = value - below;
    auto result = below;

    // 2.5 has the even floor 2 and stays 2; 3.5 gives 4; -2.5 has the odd floor -3 and gives -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod (below, 2.0) != 0.0))
        result = below + 1.0;

    return (std::int32_t) result;
}

double clampValue (double value, double lo, double hi) noexcept
{
    // The negated test also sends NaN to lo.
    return ! (value >= lo) ? lo : std::min (value, hi);
}

bool inClosedRange (double value, double a, double b) noexcept
{
    return std::min (a, b) <= value && value <= std::max (a, b);
}

bool inRangeWithTolerance (double value, double a, double b) noexcept
{
    constexpr double tolerance = 0.00001;
    return (std::min (a, b) < value && value < std::max (a, b)) || std::abs (value - a) <= tolerance || std::abs (value - b) <= tolerance;
}

std::int32_t mapOntoIntegers (double v, double a, double b, double p, double q) noexcept
{
    // Equal bounds would divide by zero. Mapping 5 from 0..10 onto 0..5 gives 2.5, rounded to 2.
    return b == a ? roundToInt (p) : roundToInt (p + (v - a) * (q - p) / (b - a));
}

} // namespace mapping::chip_math
