#pragma once

#include "control/ControlValue.h"

#include <cstdint>

namespace control
{

class Modifiers;

/** Hears every change of a modifier channel, on the thread that dispatched the modifier command. */
class Modifiable
{
public:
    virtual ~Modifiable() = default;
    virtual void modifierChanged (std::uint8_t channel, const ControlValue& value) = 0;
};

} // namespace control
