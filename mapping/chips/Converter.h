#pragma once

#include "mapping/Chip.h"
#include "mapping/ValuePins.h"

namespace mapping
{

/** A chip with an "input" (initially "0") and an "output" of the given pin kinds; subclasses register
    their settings after these two. */
template <typename InputPin, typename OutputPin>
class Converter : public Chip
{
public:
    Converter()
    {
        addInput ("input", input, "0");
        addOutput ("output", output);
    }

protected:
    InputPin* const input = new InputPin (this);
    OutputPin* const output = new OutputPin (this);
};

using NormalFilter = Converter<NormalPin, NormalPin>;
using NormalToInteger = Converter<NormalPin, IntPin>;
using NormalToSelector = Converter<NormalPin, IntPin>;
using NormalToLogic = Converter<NormalPin, LogicPin>;
using NormalToPolar = Converter<NormalPin, PolarPin>;
using PolarToLogic = Converter<PolarPin, LogicPin>;
using PolarToNormal = Converter<PolarPin, NormalPin>;

} // namespace mapping
