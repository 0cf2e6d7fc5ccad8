#pragma once

#include "mapping/ActionOutput.h"
#include "mapping/ControlActionKindPin.h"
#include "mapping/TriggerPin.h"

namespace control
{

/** Builds a command from the "prototype" address, the action type chosen on "action" and the value
    pins of its kind, and sends it from "output" whenever an input changes. While "action" has nothing
    chosen (a type of another kind was copied into it) nothing is sent. */
class ActionTrigger : public ActionOutput
{
public:
    /** Takes ownership of the kind pin, constructed with this chip as owner. */
    explicit ActionTrigger (ControlActionKindPin* kindPin);

    void process (mapping::ChipPin* changed) override;

    int getActionType() const { return action->getActionType(); }

protected:
    /** The action of the type carrying this trigger's value; `prototype` is the prototype's action. */
    virtual ControlAction buildAction (int actionType, const ControlAction& prototypeAction) const = 0;

    /** Sends the command for the current pins. */
    void send();

    mapping::TriggerPin* const input = new mapping::TriggerPin (this);
    ControlActionKindPin* const action;
};

} // namespace control
