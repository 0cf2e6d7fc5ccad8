#pragma once

#include "mapping/chips/Converter.h"

#include <functional>

namespace mapping
{

/** A normal value through a function fixed at construction (the identity by default). */
class NormalMap : public NormalFilter
{
public:
    explicit NormalMap (std::function<double (double)> function = [] (double v) { return v; }) : mapping (std::move (function)) {}

    void process (ChipPin*) override { output->set ((float) mapping (input->get())); }

private:
    const std::function<double (double)> mapping;
};

} // namespace mapping
