/*
 * Multiplies an input by a factor, with the pin classes and the arithmetic chosen by template
 * arguments. A change on a pin leads to process, which reads both inputs, calls compute and sets
 * the output, passing the result on. The functions in factors supply compute and decide how
 * results outside the output's range are treated.
 */
#pragma once

#include "mapping/Chip.h"
#include "mapping/ValuePins.h"

namespace mapping
{

/** "input" times "factor" into "output", recomputed on every change. */
template <typename InputPin, typename FactorPin, typename OutputPin,
          typename OutputPin::ValueType (*compute) (typename InputPin::ValueType, typename FactorPin::ValueType)>
class FactorChip : public Chip
{
public:
    FactorChip()
    {
        addInput ("input", input, "0");
        // A factor of 1 leaves the input as it is, apart from compute's own limits: integerNormal
        // still turns 5 into 1.
        addInput ("factor", factor, "1");
        addOutput ("output", output);
    }

    void process (ChipPin*) override { output->set (compute (input->get(), factor->get())); }

private:
    InputPin* const input = new InputPin (this);
    FactorPin* const factor = new FactorPin (this);
    OutputPin* const output = new OutputPin (this);
};

namespace factors
{
    /** Wraps round on overflow, as 32-bit arithmetic does, without the undefined signed overflow. */
    inline std::int32_t integer (std::int32_t v, std::int32_t f) noexcept { return (std::int32_t) ((std::uint32_t) v * (std::uint32_t) f); }
    float integerNormal (std::int32_t v, double f) noexcept;
    float normal (float v, double f) noexcept;
    double polar (double v, double f) noexcept;
    // Halves go to the even neighbour: 3 times 0.5 gives 2, and so does 5 times 0.5.
    std::int32_t roundedNormalInteger (std::int32_t v, float f) noexcept;
} // namespace factors

using IntegerFactor = FactorChip<IntPin, IntPin, IntPin, &factors::integer>;
using IntegerNormalFactor = FactorChip<IntPin, DoublePin, NormalPin, &factors::integerNormal>;
using NormalFactor = FactorChip<NormalPin, DoublePin, NormalPin, &factors::normal>;
using PolarFactor = FactorChip<PolarPin, DoublePin, PolarPin, &factors::polar>;
using RoundedNormalIntegerFactor = FactorChip<IntPin, NormalPin, IntPin, &factors::roundedNormalInteger>;

} // namespace mapping
