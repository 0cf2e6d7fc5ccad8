/*
 * Copies the prototype's command to "output", where the propagated store feeds the connected pins
 * before process returns.
 */
#include "mapping/CommandSource.h"

namespace control
{

CommandSource::CommandSource()
{
    addInput ("prototype", prototype, {});
    addOutput ("output", output);
}

void CommandSource::process (mapping::ChipPin*)
{
    output->set (prototype->getCommand(), true);
}

} // namespace control
