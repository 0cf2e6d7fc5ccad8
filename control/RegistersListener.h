#pragma once

#include "control/ControlValue.h"

#include <cstdint>

namespace control
{

/** Hears every change of a register, on the thread that dispatched the register command. */
class RegistersListener
{
public:
    virtual ~RegistersListener() = default;
    virtual void registerChanged (std::uint8_t registerNumber, const ControlValue& value) = 0;
};

} // namespace control
