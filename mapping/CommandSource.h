/*
 * Gives a chip a command to send and a pin to send it from. A propagated store into "prototype"
 * runs process, which a subclass can override to send something else.
 */
#pragma once

#include "mapping/Chip.h"
#include "mapping/ControlCommandPin.h"

namespace control
{

/** Emits its "prototype" command on "output" whenever an input changes. */
class CommandSource : public mapping::Chip
{
public:
    CommandSource();

    void process (mapping::ChipPin* changed) override;

    const ControlCommand& getPrototype() const noexcept { return prototype->getCommand(); }
    void setPrototype (const ControlCommand& command, bool shouldPropagate) { prototype->set (command, shouldPropagate); }

protected:
    // Kept alive by the references the pin tables take when the constructor registers them.
    ControlCommandPin* const prototype = new ControlCommandPin (this);
    ControlCommandPin* const output = new ControlCommandPin (this);
};

} // namespace control
