#pragma once

#include "control/ControlAction.h"
#include "control/ControlAddress.h"

namespace control
{

/** A command dispatched to controllable objects: the target address, the action and the echo flag
    (0 for a controller's command whose feedback must not be echoed back to it). Any thread may copy one. */
class ControlCommand
{
public:
    ControlCommand() = default;
    explicit ControlCommand (const ControlAddress& target) : address (target) {}
    ControlCommand (const ControlAddress& target, const ControlAction& what, int echoFlag = 1)
        : address (target), action (what), echo (echoFlag) {}

    const ControlAddress& getAddress() const noexcept { return address; }
    const ControlAction& getAction() const noexcept   { return action; }
    int getEcho() const noexcept                       { return echo; }

    void setAddress (const ControlAddress& target) { address = target; }
    void setAction (const ControlAction& what)     { action = what; }
    void setEcho (int echoFlag) noexcept           { echo = echoFlag; }

    /** The address's text, " .= ", the action's text. */
    juce::String toString() const;
    /** Reads a whole text: an address, ".=", an action. False (command unchanged) otherwise. Any thread. */
    bool parse (const juce::String& text);

    bool operator== (const ControlCommand& other) const { return address == other.address && action == other.action; }
    bool operator!= (const ControlCommand& other) const { return ! operator== (other); }
    bool operator< (const ControlCommand& other) const  { return lessThan (other); }
    /** By address, then by action. */
    bool lessThan (const ControlCommand& other) const;

private:
    ControlAddress address;
    ControlAction action;
    int echo = 1;
};

} // namespace control
