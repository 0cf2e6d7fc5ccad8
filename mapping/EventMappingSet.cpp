/*
 * Turns a control address into a temporary entry and passes it to the virtual table operations,
 * which find mappings by the entry's commands. In the other direction a graph's sink calls back
 * with a command, which goes to the output pin and then to the control centre. Listeners hear of a
 * change only through notifyMappingsChanged, which the address calls here leave to others.
 */
#include "mapping/EventMappingSet.h"

#include "control/ControlCenter.h"

namespace control
{

EventMappingSet::EventMappingSet (ControlCenter& centre) : controlCenter (centre)
{
    addOutput ("output", output);
}

EventMapping EventMappingSet::makeMapping (const ControlAddress& address) const
{
    EventMapping entry;
    entry.addCommand (ControlCommand (address, ControlAction(), 1));

    // Expansion needs the command added above: the preset text is looked up through the first
    // command's address.
    if (entry.hasPresetText (controlCenter))
        entry.expandByPresetText (controlCenter);

    return entry;
}

bool EventMappingSet::addMappingForAddress (const ControlAddress& address, const Event& event,
                                            const mapping::PresetSettings& options, int index)
{
    auto entry = makeMapping (address);
    entry.addEvent (event.clone());
    return addMapping (entry, options, index);
}

bool EventMappingSet::getMappingForAddress (const ControlAddress& address, int index, EventMapping& entry) const
{
    // The caller's entry is overwritten even when no mapping exists at the index.
    entry = makeMapping (address);
    return getMapping (entry, index);
}

int EventMappingSet::getEventCountForAddress (const ControlAddress& address) const
{
    return countMappings (makeMapping (address));
}

bool EventMappingSet::removeMappingForAddress (const ControlAddress& address, int index)
{
    return removeMapping (makeMapping (address), index);
}

void EventMappingSet::dispatchCommand (const ControlCommand& command, void* set)
{
    // The pointer must have been stored as an EventMappingSet*, since a cast from void* adjusts
    // nothing.
    auto& self = *static_cast<EventMappingSet*> (set);
    self.output->set (command, true);
    // A copy goes out: the centre may resolve a Control-space address in place, and the pin keeps
    // the command as the graph made it.
    const ControlCommand copy (command);
    self.controlCenter.dispatchCommand (copy, self.noModifiers);
}

void EventMappingSet::notifyMappingsChanged()
{
    Changed changed;
    listeners.notify (this, changed);
}

} // namespace control
