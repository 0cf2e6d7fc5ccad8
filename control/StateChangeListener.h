#pragma once

#include "control/ControlState.h"

namespace control
{

/** Receives every state the control centre publishes, on its thread "ControlCenterImplControlStateOut".
    A listener that touches the interface, scripts or a device hands the work to their own thread. */
class StateChangeListener
{
public:
    virtual ~StateChangeListener() = default;
    virtual void stateChanged (const ControlState& state) = 0;

private:
    JUCE_LEAK_DETECTOR (StateChangeListener)
};

} // namespace control
