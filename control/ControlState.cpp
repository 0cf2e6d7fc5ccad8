/*
 * Construction leaves modifiers and refresh tag at their defaults; assignment copies tag, address
 * and value, leaving the rest alone.
 */
#include "control/ControlState.h"

namespace control
{

ControlState::ControlState (const ControlAddress& a, const ControlValue& v, bool any)
    : address (a), value (v), anyValue (any) {}

ControlState& ControlState::operator= (const ControlState& other)
{
    refreshTag = other.refreshTag;
    address = other.address;
    value = other.value;
    return *this;
}

} // namespace control
