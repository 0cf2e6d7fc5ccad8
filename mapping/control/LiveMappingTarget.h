#pragma once

#include "mapping/EventMapping.h"

namespace control
{

/** The target's commands, each with its address moved to the device, and no event. */
EventMapping moveTargetToDevice (const EventMapping& target, int device);

} // namespace control
