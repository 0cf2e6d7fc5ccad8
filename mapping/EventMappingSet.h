#pragma once

#include "base/core/Notifier.h"
#include "control/Modifiers.h"
#include "mapping/ControlCommandPin.h"
#include "mapping/EventMapping.h"
#include "mapping/EventMappingSetListener.h"
#include "mapping/MappingSet.h"
#include "mapping/PresetSettings.h"

#include <utility>
#include <vector>

namespace control
{

class OutputMappingSet;

/** The input set of a controller mapping: it finds the entries an incoming event drives and runs
    their graphs, whose command sinks call `dispatchCommand`. The keyboard and MIDI sets keep their
    own tables. It takes no lock: everything runs on the thread that stores the event (the message
    thread for the keyboard, the device's input thread for MIDI). Entries are named by their
    commands; an index picks one of the mappings of those commands. */
class EventMappingSet : public MappingSet
{
public:
    explicit EventMappingSet (ControlCenter& centre);

    /** Implementations hand an event arriving on their "input" pin to processEvent. */
    void process (mapping::ChipPin*) override {}

    virtual bool addMapping (const EventMapping& entry, const mapping::PresetSettings& options, int index) = 0;
    virtual bool removeMapping (const EventMapping& entry, int index) = 0;
    virtual int countMappings (const EventMapping& entry) const = 0;
    /** Fills the entry's events with those of the mapping at the index. */
    virtual bool getMapping (EventMapping& entry, int index) const = 0;
    virtual bool isModifierEvent (const Event& event) const = 0;
    virtual juce::String getXmlTagName() const = 0;
    virtual bool canMapTarget (const EventMapping& entry) const = 0;
    virtual void unmapEvent (const Event& event) = 0;
    virtual bool setMappingOptions (const EventMapping& entry, int index, const mapping::PresetSettings& options) = 0;
    virtual bool getMappingOptions (const EventMapping& entry, int index, mapping::PresetSettings& options) const = 0;
    /** The entries the event drives, each with its index among its commands' mappings. */
    virtual bool findMappingsOfEvent (const Event& event, std::vector<std::pair<EventMapping, int>>& found) const = 0;
    virtual void processEvent (const Event& event) = 0;
    virtual bool setMappingName (const EventMapping& entry, int index, const juce::String& name) = 0;
    virtual juce::String getMappingName (const EventMapping& entry, int index) const = 0;
    virtual bool allowsSharedEvents() const = 0;
    virtual void setOutputMappingSet (OutputMappingSet*) {}
    /** Handed to the output set before saving. */
    virtual const std::vector<EventMapping>& getMappingTable() const { return table; }

    /** An entry with one command for the address (no action, echo 1) and no event, expanded to the
        controls of its preset text when the address has one. */
    EventMapping makeMapping (const ControlAddress& address) const;
    bool addMappingForAddress (const ControlAddress& address, const Event& event, const mapping::PresetSettings& options, int index);
    bool getMappingForAddress (const ControlAddress& address, int index, EventMapping& entry) const;
    int getEventCountForAddress (const ControlAddress& address) const;
    bool removeMappingForAddress (const ControlAddress& address, int index);

    /** The command sinks' callback; `set` is the EventMappingSet. Publishes the command on "output",
        then dispatches it to the control centre. */
    static void dispatchCommand (const ControlCommand& command, void* set);

    void addListener (EventMappingSetListener* listener)    { listeners.addListener (listener); }
    void removeListener (EventMappingSetListener* listener) { listeners.removeListener (listener); }
    void notifyMappingsChanged();

    ControlCenter& getControlCenter() const noexcept { return controlCenter; }

private:
    using Changed = core::NullaryNotification<EventMappingSet, EventMappingSetListener, &EventMappingSetListener::mappingsChanged>;

    ControlCenter& controlCenter;
    ControlCommandPin* const output = new ControlCommandPin (this);
    const std::vector<EventMapping> table;
    // Commands from a mapping carry no modifiers of their own: the events were matched with them.
    const Modifiers noModifiers;
    core::Notifier<EventMappingSet, EventMappingSetListener> listeners;
};

} // namespace control
