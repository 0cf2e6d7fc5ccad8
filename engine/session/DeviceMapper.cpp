/*
 * Finds the engine object a control-space command is meant for and hands the command over.
 * Registration fills two structures: a family-to-device table used for routing, and a plain list
 * used to number the controls of the registered objects. Dispatching and handling share one
 * routing step and differ only in the method called on the target, while descriptions and enabled
 * states use a more lenient lookup that lets another device of the family answer. Both structures
 * hold bare pointers, so a registered object has to outlive its use here.
 */
#include "engine/session/DeviceMapper.h"

namespace marlowfen_engine
{

DeviceMapper::DeviceMapper() : control::Controlled (nullptr) {}

DeviceMapper::~DeviceMapper() = default;

void DeviceMapper::addControllable (control::Controllable* controllable, std::uint8_t family, std::uint8_t device)
{
    if (controllable == nullptr)
        return;

    // Null was refused above, so the loops over this list call through the pointer without testing
    // it.
    registrations.push_back ({ controllable, family, device });

    if (auto* controlled = dynamic_cast<control::Controlled*> (controllable))
        controlled->setNextControllable (this);

    routes[family][device] = controllable;
}

void DeviceMapper::removeControllable (std::uint8_t family, std::uint8_t device)
{
    auto found = routes.find (family);

    if (found == routes.end())
        return;

    found->second.erase (device);

    // An empty family must not stay in the table: a command to every device reports success as
    // soon as its family is found.
    if (found->second.empty())
        routes.erase (found);
}

control::Controllable* DeviceMapper::findControllable (std::uint8_t family, std::uint8_t device) const
{
    auto familyFound = routes.find (family);

    if (familyFound == routes.end())
        return nullptr;

    auto deviceFound = familyFound->second.find (device);
    return deviceFound == familyFound->second.end() ? nullptr : deviceFound->second;
}

int DeviceMapper::getNumControls()
{
    int count = 0;

    for (auto& registration : registrations)
        count += registration.controllable->getNumControls();

    return count;
}

// Treats the controls of the registered objects as one sequence, taking each object's count off
// the index on the way. With counts 10 and 4, index 12 becomes 2 in the second object, and index
// 14 runs past the end and gives false.
bool DeviceMapper::getControlDescription (int index, control::ControlDescription& description)
{
    if (index < 0)
        return false;

    for (auto& registration : registrations)
    {
        const int count = registration.controllable->getNumControls();

        if (index < count)
            return registration.controllable->getControlDescription (index, description);

        index -= count;
    }

    return false;
}

bool DeviceMapper::route (const control::ControlCommand& command, const Forward& forward, int depth)
{
    const auto& address = command.getAddress();

    // Depth 0 is the command as it came and depth 1 the one readdressed from "@"; the limit ends
    // the recursion should the resolved number be "@" again.
    if (address.getSpace() != control::ControlAddress::controlSpace || depth > 1)
        return false;

    auto familyFound = routes.find (address.getFamily());

    if (familyFound == routes.end())
        return false;

    const auto device = address.getDevice();

    if (device == everyDevice)
    {
        // Each target gets a copy carrying its own device number. The answers are dropped, so the
        // result is true even when no target took the command. A target must not remove itself
        // from the table during the call, because the loop stands on its entry.
        for (auto& [number, target] : familyFound->second)
        {
            auto copy = command;
            auto copyAddress = address;
            copyAddress.setDevice (control::DeviceIndex (number));
            copy.setAddress (copyAddress);
            forward (*target, copy);
        }

        return true;
    }

    if (device == currentDevice)
    {
        if (address.getFamily() != focusedPadFamily)
            return false;

        auto copy = command;
        auto copyAddress = address;
        // Focused-pad index 0 resolves to device 1, index 1 to device 2.
        copyAddress.setDevice (control::DeviceIndex (resolveCurrentDevice()));
        copy.setAddress (copyAddress);
        return route (copy, forward, depth + 1);
    }

    auto target = familyFound->second.find (device);
    return target != familyFound->second.end() && forward (*target->second, command);
}

bool DeviceMapper::dispatchCommand (const control::ControlCommand& command, const control::Modifiers& modifiers)
{
    return route (command, [&modifiers] (control::Controllable& target, const control::ControlCommand& routed)
                  { return target.dispatchCommand (routed, modifiers); }, 0);
}

bool DeviceMapper::handleCommand (const control::ControlCommand& command, const control::Modifiers& modifiers)
{
    return route (command, [&modifiers] (control::Controllable& target, const control::ControlCommand& routed)
                  { return target.handleCommand (routed, modifiers); }, 0);
}

control::Controllable* DeviceMapper::findDescribingTarget (const control::ControlAddress& address, control::ControlAddress& routed) const
{
    if (address.getSpace() != control::ControlAddress::controlSpace)
        return nullptr;

    auto familyFound = routes.find (address.getFamily());

    if (familyFound == routes.end() || familyFound->second.empty())
        return nullptr;

    routed = address;
    auto* target = findControllable (address.getFamily(), address.getDevice());

    // A device registered under the number asked for wins; "@" is resolved only when there is
    // none, and outside the focused-pad family it finds nothing.
    if (target == nullptr && address.getDevice() == currentDevice)
    {
        if (address.getFamily() != focusedPadFamily)
            return nullptr;

        routed.setDevice (control::DeviceIndex (resolveCurrentDevice()));
        return findControllable (address.getFamily(), routed.getDevice());
    }

    if (target == nullptr)
    {
        // Asked about every device (or one not registered): the family's first device answers for it.
        routed.setDevice (control::DeviceIndex (familyFound->second.begin()->first));
        target = familyFound->second.begin()->second;
    }

    return target;
}

bool DeviceMapper::describeControl (const control::ControlAddress& address, control::ControlDescription& description)
{
    control::ControlAddress routed;
    auto* target = findDescribingTarget (address, routed);

    if (target == nullptr)
        return false;

    const bool found = target->describeControl (routed, description);
    // A failed lookup also clears the enabled flag, so a caller that reads only the description
    // sees a disabled control.
    description.enabled = found && description.enabled;
    return found;
}

bool DeviceMapper::isControlEnabled (const control::ControlAddress& address)
{
    control::ControlAddress routed;
    auto* target = findDescribingTarget (address, routed);
    return target != nullptr && target->isControlEnabled (routed);
}

bool DeviceMapper::getControlValue (const control::ControlAddress& address, control::ControlValue& value)
{
    // A wildcard address has no single value to return, so no device stands in for the family
    // here.
    if (address.getSpace() != control::ControlAddress::controlSpace || address.hasWildcard())
        return false;

    auto* target = findControllable (address.getFamily(), address.getDevice());
    return target != nullptr && target->getControlValue (address, value);
}

} // namespace marlowfen_engine
