/*
 * Answers a propagated input change with a command on "output" that joins the prototype's address
 * to an action built by the subclass.
 */
#include "mapping/ActionTrigger.h"

namespace control
{

ActionTrigger::ActionTrigger (ControlActionKindPin* kindPin) : action (kindPin)
{
    // The base constructor has already numbered "prototype" 1 and "output" 2, so these pins become
    // 3 and 4.
    addInput ("input", input, {});
    addInput ("action", action, action->defaultString());
}

void ActionTrigger::process (mapping::ChipPin*)
{
    send();
}

void ActionTrigger::send()
{
    const int type = action->getActionType();

    if (type == ControlAction::noType)
        return;

    // A copy, so the prototype pin keeps its own action for the next buildAction.
    auto command = prototype->getCommand();
    command.setAction (buildAction (type, command.getAction()));
    output->set (command, true);
}

} // namespace control
