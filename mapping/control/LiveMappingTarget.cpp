/*
 * Rebuilds an entry command by command with the device in each address replaced; the source is
 * left unchanged and its events are not copied.
 */
#include "mapping/control/LiveMappingTarget.h"

namespace control
{

EventMapping moveTargetToDevice (const EventMapping& target, int device)
{
    EventMapping moved;

    for (auto it = target.commandsBegin(); it != target.commandsEnd(); ++it)
    {
        auto command = *it;
        auto address = command.getAddress();
        address.setDevice (DeviceIndex ((std::uint8_t) device));
        command.setAddress (address);
        moved.addCommand (command);
    }

    return moved;
}

} // namespace control
