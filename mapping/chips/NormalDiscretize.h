#pragma once

#include "mapping/chips/ChipMath.h"
#include "mapping/chips/Converter.h"

namespace mapping
{

/** round (input x intervals), recomputed on every change. The selector kind rounds the product to
    single precision first, as selectors always have. */
template <bool singlePrecisionProduct>
class NormalDiscretize : public Converter<NormalPin, IntPin>
{
public:
    NormalDiscretize() { addInput ("intervals", intervals, "10"); }

    void process (ChipPin*) override
    {
        const auto product = (double) input->get() * intervals->get();
        output->set (chip_math::roundToInt (singlePrecisionProduct ? (double) (float) product : product));
    }

private:
    IntPin* const intervals = new IntPin (this);
};

using NormalDiscretizeToInteger = NormalDiscretize<false>;
using NormalDiscretizeToSelector = NormalDiscretize<true>;

} // namespace mapping
