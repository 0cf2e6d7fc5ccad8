/*
 * Turns plain functions into converter chips. The function is a template argument whose signature
 * must match the value types of both pins, so a mismatch fails to compile. A new conversion needs
 * just a function and an alias.
 */
#pragma once

#include "mapping/chips/Converter.h"

namespace mapping
{

/** A converter without settings whose output is a function of its input, recomputed on every change. */
template <typename InputPin, typename OutputPin, typename OutputPin::ValueType (*compute) (typename InputPin::ValueType)>
class ValueConverter : public Converter<InputPin, OutputPin>
{
public:
    // The pins belong to a base class that depends on the template arguments, so they are found
    // only through this->.
    void process (ChipPin*) override { this->output->set (compute (this->input->get())); }
};

namespace value_converters
{
    // Stretches 0..1 onto -1..1: 0 gives -1, 0.5 gives 0 and 1 gives 1.
    inline double center (float v) noexcept                   { return 2.0 * v - 1.0; }
    // Zero counts as positive, as it does in integerSign().
    inline bool polarSign (double v) noexcept                 { return v >= 0.0; }
    inline float polarAbs (double v) noexcept                 { return (float) (v < 0.0 ? -v : v); }
    // The inverse of center(): -1 gives 0, 0 gives 0.5 and 1 gives 1.
    inline float polarNorm (double v) noexcept                { return (float) (v * 0.5 + 0.5); }
    /** The most negative integer has no positive counterpart: it is returned unchanged. */
    inline std::int32_t integerAbs (std::int32_t v) noexcept  { return v < 0 ? (std::int32_t) (0u - (std::uint32_t) v) : v; }
    inline bool integerSign (std::int32_t v) noexcept         { return v >= 0; }
    std::int32_t roundDouble (double v) noexcept;
} // namespace value_converters

using NormalCenter = ValueConverter<NormalPin, PolarPin, &value_converters::center>;
using PolarSign = ValueConverter<PolarPin, LogicPin, &value_converters::polarSign>;
using PolarAbs = ValueConverter<PolarPin, NormalPin, &value_converters::polarAbs>;
using PolarNorm = ValueConverter<PolarPin, NormalPin, &value_converters::polarNorm>;
using IntegerAbs = ValueConverter<IntPin, IntPin, &value_converters::integerAbs>;
using IntegerSign = ValueConverter<IntPin, LogicPin, &value_converters::integerSign>;
using RoundDoubleToInteger = ValueConverter<DoublePin, IntPin, &value_converters::roundDouble>;

} // namespace mapping
