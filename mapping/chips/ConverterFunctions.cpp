/*
 * Implements the conversions and factors that need rounding or clamping by handing them to
 * chip_math.
 */
#include "mapping/chips/ChipMath.h"
#include "mapping/chips/FactorChip.h"
#include "mapping/chips/ValueConverter.h"

namespace mapping
{

std::int32_t value_converters::roundDouble (double v) noexcept { return chip_math::roundToInt (v); }

// 3 times 0.5 is held at 1; a NaN product gives 0.
float factors::integerNormal (std::int32_t v, double f) noexcept   { return (float) chip_math::clampValue (v * f, 0.0, 1.0); }
float factors::normal (float v, double f) noexcept                 { return (float) chip_math::clampValue (v * f, 0.0, 1.0); }
double factors::polar (double v, double f) noexcept                { return chip_math::clampValue (v * f, -1.0, 1.0); }
// Multiplying in double keeps large integers exact, which float cannot above 16777216.
std::int32_t factors::roundedNormalInteger (std::int32_t v, float f) noexcept { return chip_math::roundToInt ((double) f * v); }

} // namespace mapping
