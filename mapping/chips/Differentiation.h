#pragma once

#include "mapping/Chip.h"
#include "mapping/ValuePins.h"

#include <cstdint>

namespace mapping
{

/** The signed step from the previous input to this one, held to the 32-bit range. */
class IntegerDifferenciation : public Chip
{
public:
    IntegerDifferenciation()
    {
        addInput ("input", input, "0");
        addOutput ("output", output);
    }

    void process (ChipPin*) override;

private:
    IntPin* const input = new IntPin (this);
    IntPin* const output = new IntPin (this);
    std::int32_t previous = 0;
};

/** The step of a controller value that wraps round at `modulus`: a jump of at least `threshold`
    against the direction just taken is read as passing the end of the range. */
template <typename InputPin, int modulus, int threshold>
class WrappingDifferenciation : public Chip
{
public:
    WrappingDifferenciation()
    {
        addInput ("input", input, "0");
        addOutput ("output", output);
    }

    void process (ChipPin*) override
    {
        const int a = input->get();
        const auto d = a - last;
        const auto e = last - beforeLast;
        auto step = d;

        if (d > 0 && e < 0 && d >= threshold)
            step = d - modulus;
        else if (d < 0 && e > 0 && -d >= threshold)
            step = d + modulus;

        beforeLast = last;
        last = a;
        output->set (step);
    }

private:
    InputPin* const input = new InputPin (this);
    IntPin* const output = new IntPin (this);
    int last = 0;
    int beforeLast = 0;
};

using MidiValueWrappingDifferenciation = WrappingDifferenciation<UnsignedCharPin, 128, 32>;
using HiResMidiValueWrappingDifferenciation = WrappingDifferenciation<UnsignedShortPin, 16384, 4096>;

} // namespace mapping
