#pragma once

#include <cstdint>

namespace mapping::chip_math
{

/** The nearest integer, an exact half going to the even neighbour, held to the 32-bit range; NaN gives 0.
    Locale and rounding mode of the process play no part. */
std::int32_t roundToInt (double value) noexcept;

/** lo when value < lo (or not a number), otherwise the smaller of value and hi. */
double clampValue (double value, double lo, double hi) noexcept;

/** min (a, b) <= value <= max (a, b). */
bool inClosedRange (double value, double a, double b) noexcept;

/** Strictly between the bounds, given in either order, or within 0.00001 of either. */
bool inRangeWithTolerance (double value, double a, double b) noexcept;

/** p + (v - a) * (q - p) / (b - a), rounded; p alone for a degenerate range. */
std::int32_t mapOntoIntegers (double v, double a, double b, double p, double q) noexcept;

} // namespace mapping::chip_math
