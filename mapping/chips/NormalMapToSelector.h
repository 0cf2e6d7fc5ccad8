#pragma once

#include "mapping/chips/ChipMath.h"
#include "mapping/chips/Converter.h"

namespace mapping
{

/** The input's place in the normal range mapped onto the selector range, without clamping. Reacts to
    "input" only. */
class NormalMapToSelector : public NormalToSelector
{
public:
    NormalMapToSelector()
    {
        addInput ("selectorRange", selectorRange, "0 100");
        addInput ("normalRange", normalRange, "0 1");
    }

    void process (ChipPin* changed) override
    {
        if (changed == input)
            output->set (chip_math::mapOntoIntegers (input->get(), normalRange->get (0), normalRange->get (1),
                                                     selectorRange->get (0), selectorRange->get (1)));
    }

private:
    Int2Pin* const selectorRange = new Int2Pin (this);
    Double2Pin* const normalRange = new Double2Pin (this);
};

} // namespace mapping
