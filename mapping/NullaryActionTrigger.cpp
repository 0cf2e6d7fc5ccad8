#include "mapping/NullaryActionTrigger.h"

namespace control
{

NullaryActionTrigger::NullaryActionTrigger() : ActionTrigger (new NullaryActionKindPin (this))
{
    // Chosen with propagation, so the new trigger sends once, to no one yet.
    action->selectActionType (ControlAction::triggerType);
}

ControlAction NullaryActionTrigger::buildAction (int actionType, const ControlAction&) const
{
    return ControlAction (actionType);
}

} // namespace control
