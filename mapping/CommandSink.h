#pragma once

#include "mapping/Chip.h"
#include "mapping/ControlCommandPin.h"

namespace control
{

/** The end of a mapping graph: hands the command on "input" to its callback whenever an input changes
    (a propagated change of "prototype" included). Without a callback commands are dropped. */
class CommandSink : public mapping::Chip
{
public:
    using Callback = void (*) (const ControlCommand& command, void* userData);

    CommandSink();

    void process (mapping::ChipPin* changed) override;

    const ControlCommand& getPrototype() const noexcept { return prototype->getCommand(); }
    void setPrototype (const ControlCommand& command) { prototype->set (command, true); }

    void setCallback (Callback function, void* data) noexcept { callback = function; userData = data; }
    void clearCallback() noexcept { setCallback (nullptr, nullptr); }

private:
    ControlCommandPin* const prototype = new ControlCommandPin (this);
    ControlCommandPin* const input = new ControlCommandPin (this);
    Callback callback = nullptr;
    void* userData = nullptr;
};

} // namespace control
