#pragma once

#include "mapping/ValuePins.h"

namespace mapping
{

/** An integer pin of its own class, for the modifier actions; it exchanges values with IntPin. */
class ModPin : public IntPin
{
public:
    using IntPin::IntPin;
};

} // namespace mapping
