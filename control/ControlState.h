#pragma once

#include "control/ControlAddress.h"
#include "control/ControlValue.h"
#include "control/ModifierCondition.h"

namespace control
{

/** A published state of a command: its address and value, the modifier condition under which it applies,
    the any-value marker and the refresh tag of a re-publication. Copied by value between threads. */
class ControlState
{
public:
    ControlState() = default;
    ControlState (const ControlAddress& address, const ControlValue& value, bool anyValue = false);
    ControlState (const ControlState&) = default;
    ControlState (ControlState&&) noexcept = default;

    /** Takes the other state's refresh tag, address and value; keeps this state's modifiers and marker,
        as the pins of the mapping graphs expect. */
    ControlState& operator= (const ControlState& other);

    ControlAddress address;
    ControlValue value;
    ModifierCondition modifiers;
    bool anyValue = false;
    int refreshTag = 0;

    void setRefreshTag (int tag) noexcept { refreshTag = tag; }

private:
    JUCE_LEAK_DETECTOR (ControlState)
};

} // namespace control
