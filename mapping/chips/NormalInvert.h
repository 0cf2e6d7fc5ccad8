#pragma once

#include "mapping/chips/Converter.h"

namespace mapping
{

/** 1 - input while "on" is on, otherwise the input. */
class NormalInvert : public NormalFilter
{
public:
    NormalInvert() { addInput ("on", on, "off"); }

    void process (ChipPin*) override { output->set (on->get() ? 1.0f - input->get() : input->get()); }

private:
    LogicPin* const on = new LogicPin (this);
};

} // namespace mapping
