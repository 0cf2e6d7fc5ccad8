#pragma once

#include "mapping/EventMappingSet.h"
#include "mapping/KeyboardEventPin.h"
#include "mapping/control/KeyboardMappingCircuit.h"

namespace control
{

/** The computer keyboard's input set: a keyboard event arriving on "input" runs the graphs of the
    entries of its key combination. One key combination drives one command here (a key taken by a
    learn run leaves its other command). Changes notify the set's listeners, which save the
    document; names do not. Aliases come from the control centre's translator. Message thread. */
class KeyboardEventMappingSet : public EventMappingSet
{
public:
    explicit KeyboardEventMappingSet (ControlCenter& centre);
    ~KeyboardEventMappingSet() override;

    KeyboardEventPin* getInputPin() const noexcept { return input; }

    void process (mapping::ChipPin* changed) override;

    /** Reads the entries of an "input-mappings" element in place of the current ones. */
    bool readXml (const juce::XmlElement& element) override;
    void writeXml (juce::XmlElement& element) const override;
    void resolvePending() override;
    void clear() override;

    bool addMapping (const EventMapping& entry, const mapping::PresetSettings& options, int index) override;
    bool removeMapping (const EventMapping& entry, int index) override;
    int countMappings (const EventMapping& entry) const override { return circuit.count (entry); }
    bool getMapping (EventMapping& entry, int index) const override { return circuit.get (entry, index); }
    bool isModifierEvent (const Event&) const override { return false; }
    juce::String getXmlTagName() const override { return "KeyboardMappings"; }
    bool canMapTarget (const EventMapping& entry) const override;
    void unmapEvent (const Event& event) override;
    bool setMappingOptions (const EventMapping& entry, int index, const mapping::PresetSettings& options) override;
    bool getMappingOptions (const EventMapping& entry, int index, mapping::PresetSettings& options) const override;
    bool findMappingsOfEvent (const Event& event, std::vector<std::pair<EventMapping, int>>& found) const override;
    void processEvent (const Event& event) override;
    bool setMappingName (const EventMapping& entry, int index, const juce::String& name) override { return circuit.setName (entry, index, name); }
    juce::String getMappingName (const EventMapping& entry, int index) const override { return circuit.getName (entry, index); }
    bool allowsSharedEvents() const override { return false; }

    const KeyboardMappingCircuit& getCircuit() const noexcept { return circuit; }

private:
    KeyboardEventPin* const input = new KeyboardEventPin (this);
    KeyboardMappingCircuit circuit;
};

} // namespace control
