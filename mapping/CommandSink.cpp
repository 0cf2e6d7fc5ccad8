/*
 * Calls the callback with the command held by "input", whichever pin changed, so a propagated
 * "prototype" store repeats the last command.
 */
#include "mapping/CommandSink.h"

namespace control
{

CommandSink::CommandSink()
{
    addInput ("prototype", prototype, {});
    addInput ("input", input, {});
}

void CommandSink::process (mapping::ChipPin*)
{
    if (callback != nullptr)
        callback (input->getCommand(), userData);
}

} // namespace control
