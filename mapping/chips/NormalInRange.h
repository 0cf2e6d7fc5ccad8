#pragma once

#include "mapping/chips/Converter.h"

namespace mapping
{

/** On while range begin <= input <= range end (never when begin is above end). */
class NormalInRange : public NormalToLogic
{
public:
    NormalInRange()
    {
        addInput ("range begin", begin, "0");
        addInput ("range end", end, "1");
    }

    void process (ChipPin*) override { output->set (begin->get() <= input->get() && input->get() <= end->get()); }

private:
    NormalPin* const begin = new NormalPin (this);
    NormalPin* const end = new NormalPin (this);
};

} // namespace mapping
