#pragma once

#include "base/core/Ref.h"
#include "mapping/EventMapping.h"
#include "mapping/KeyboardEvent.h"
#include "mapping/KeyboardEventSource.h"
#include "mapping/PresetSettings.h"
#include "mapping/graph/GraphModel.h"

#include <memory>
#include <vector>

namespace control
{

class AliasTranslator;
class ControlCenter;
class EventMappingSet;

/** The keyboard entries of the keyboard mapping set: for each, its key combination, its commands,
    its preset settings, its name and the chip graph built from its preset's template, whose command
    sink dispatches through the set. Entries whose control could not be resolved when read wait as
    pending entries and are written back as they were read. Message thread. */
class KeyboardMappingCircuit
{
public:
    /** `owner` receives the graphs' commands. */
    KeyboardMappingCircuit (ControlCenter& centre, EventMappingSet& owner);
    ~KeyboardMappingCircuit();

    /** The entry's first event (a keyboard event) for its commands; index past the end (or negative) appends. */
    bool add (const EventMapping& entry, const mapping::PresetSettings& options, int index);
    bool remove (const EventMapping& entry, int index);
    int count (const EventMapping& entry) const;
    /** Negative index: the last. */
    bool get (EventMapping& entry, int index) const;
    /** Removes every mapping of the event; whether any was removed. */
    bool unmap (const Event& event);
    bool setOptions (const EventMapping& entry, int index, const mapping::PresetSettings& options);
    bool getOptions (const EventMapping& entry, int index, mapping::PresetSettings& options) const;
    bool findMappingsOfEvent (const Event& event, std::vector<std::pair<EventMapping, int>>& found) const;
    bool setName (const EventMapping& entry, int index, const juce::String& name);
    juce::String getName (const EventMapping& entry, int index) const;
    /** Runs the event through the graphs of the entries of its key combination. */
    void process (const KeyboardEvent& event);
    void clear();
    int size() const noexcept { return (int) rows.size(); }
    int getNumPending() const noexcept { return (int) pending.size(); }

    /** Replaces nothing: adds the "mapping" children of an "input-mappings" element. */
    void readXml (const juce::XmlElement& inputMappings, AliasTranslator* aliases);
    /** The entries, then the pending ones, as "mapping" children of the element. */
    void writeXml (juce::XmlElement& inputMappings, AliasTranslator* aliases) const;
    /** Tries the pending entries again; those still unresolved stay pending. */
    void resolvePending (AliasTranslator* aliases);

    /** The key presses mapped to the address. */
    juce::Array<juce::KeyPress> getKeyPressesFor (const ControlAddress& address) const;

private:
    struct Row
    {
        EventMapping entry;
        KeyboardEvent keys;
        mapping::PresetSettings options;
        juce::String name;
        core::Ref<graph::GraphModel> graph;
        KeyboardEventSource* source = nullptr;
    };

    ControlCenter& centre;
    EventMappingSet& set;
    std::vector<Row> rows;
    std::vector<std::unique_ptr<juce::XmlElement>> pending;

    size_t find (const EventMapping& entry, int index) const;
    int indexAmongItsCommands (size_t row) const;
    bool build (Row& row);
    /** Whether the element became an entry; false for one to keep pending. */
    bool readEntry (const juce::XmlElement& element, AliasTranslator* aliases, bool& resolved);
};

} // namespace control
