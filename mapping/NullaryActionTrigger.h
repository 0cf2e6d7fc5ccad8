#pragma once

#include "mapping/ActionTrigger.h"

namespace control
{

/** Sends actions without a value (Trigger, Reset, Min, Max, ToggleLogic), always with take-over stamp 0. */
class NullaryActionTrigger : public ActionTrigger
{
public:
    NullaryActionTrigger();

protected:
    ControlAction buildAction (int actionType, const ControlAction& prototypeAction) const override;
};

} // namespace control
