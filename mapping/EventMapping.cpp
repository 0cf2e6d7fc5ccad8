/*
 * Ties a list of input events to an ordered list of commands. The first command speaks for the
 * whole mapping: its address decides the name, the preset text, the target flag and the modifier
 * test, which come out empty or false without commands. Copies are deep, as the events are cloned.
 */
#include "mapping/EventMapping.h"

#include "control/ControlCenter.h"
#include "control/ControlDescription.h"

#include <algorithm>

namespace control
{

EventMapping::EventMapping (const EventMapping& other) : commands (other.commands), userField (other.userField)
{
    events.reserve (other.events.size());

    for (const auto& event : other.events)
        events.emplace_back (event->clone());
}

EventMapping& EventMapping::operator= (const EventMapping& other)
{
    // The full copy is made before anything here is replaced. The temporary then goes to the move
    // assignment; without one, this line would call itself.
    if (this != &other)
        *this = EventMapping (other);

    return *this;
}

void EventMapping::clear()
{
    events.clear();
    commands.clear();
    userField = 0;
}

void EventMapping::addEvent (Event* event)
{
    // The list takes the pointer over. Null is dropped, so the copy constructor can clone each
    // entry without a test.
    if (event != nullptr)
        events.emplace_back (event);
}

bool EventMapping::removeCommand (const ControlCommand& command)
{
    // Only address and action are compared, and just the first match is erased, so a duplicate
    // stays.
    const auto found = std::find_if (commands.begin(), commands.end(), [&command] (const ControlCommand& c) {
        return c.getAddress() == command.getAddress() && c.getAction() == command.getAction();
    });

    if (found == commands.end())
        return false;

    commands.erase (found);
    return true;
}

const Event* EventMapping::getEvent (int index) const noexcept
{
    return index >= 0 && index < (int) events.size() ? events[(size_t) index].get() : nullptr;
}

bool EventMapping::isModifierMapping() const
{
    return ! commands.empty() && commands.front().getAddress().getSpace() == ControlAddress::modifierSpace;
}

bool EventMapping::hasPresetText (ControlCenter& centre) const
{
    return ! commands.empty() && centre.getControlPresetText (commands.front().getAddress()).isNotEmpty();
}

juce::String EventMapping::getName (ControlCenter& centre) const
{
    return commands.empty() ? juce::String() : centre.getControlName (commands.front().getAddress());
}

bool EventMapping::getTargetFlag (ControlCenter& centre) const
{
    ControlDescription description;
    // The order matters: alert is read only after describeControl has reported success.
    return ! commands.empty() && centre.describeControl (commands.front().getAddress(), description) && description.alert;
}

void EventMapping::expandByPresetText (ControlCenter& centre)
{
    if (commands.empty())
        return;

    // Address and text are copied out before the commands are cleared, because the search below
    // still needs them. If it finds nothing, the mapping is left without commands.
    const auto first = commands.front().getAddress();
    const auto presetText = centre.getControlPresetText (first);
    commands.clear();

    for (const auto& address : centre.searchControls ((int) first.getDevice().get(), presetText))
        commands.emplace_back (address, ControlAction(), 1);
}

bool EventMapping::lessByCommands (const EventMapping& a, const EventMapping& b)
{
    // Fewer commands sort first: one comes before two, whatever they hold. At equal counts the
    // first commands decide, and two empty mappings rank as equal, as a strict ordering requires.
    if (a.commands.size() != b.commands.size())
        return a.commands.size() < b.commands.size();

    return ! a.commands.empty() && a.commands.front().lessThan (b.commands.front());
}

} // namespace control
