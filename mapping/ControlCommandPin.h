#pragma once

#include "control/ControlCommand.h"
#include "mapping/RecordPin.h"

namespace control
{

/** Carries a control command through a mapping graph; starts as the nil address with no action. */
class ControlCommandPin : public mapping::RecordPin<ControlCommand>
{
public:
    using RecordPin::RecordPin;

    const ControlCommand& getCommand() const noexcept { return getRecord(); }
    void set (const ControlCommand& command, bool shouldPropagate) { setRecord (command, shouldPropagate); }
};

} // namespace control
