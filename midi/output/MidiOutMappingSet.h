#pragma once

#include "control/ControlAddress.h"
#include "control/ControlValue.h"
#include "control/Modifiable.h"
#include "mapping/ControlStatePin.h"
#include "mapping/OutputMappingSet.h"
#include "mapping/ValuePins.h"
#include "midi/output/MidiSequence.h"
#include "midi/text/MidiText.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>

namespace midi
{

/** The feedback side of a device's controller mapping: published control states become MIDI for
    the device (lamps, LED rings, positions), chosen per control address and value under the modifier
    layer in force; the device's "Startup" and "Shutdown" sequences play when its output is switched
    on and off. Input mappings may mirror their control's state onto the note or controller they
    were learnt from. MIDI leaves through the "output" buffer pin.
    States arrive on the control centre's delivery thread, under the set's lock; everything else runs
    on the message thread. */
class MidiOutMappingSet : public control::OutputMappingSet, public control::Modifiable, private juce::AsyncUpdater
{
public:
    explicit MidiOutMappingSet (control::ControlCenter& centre);
    ~MidiOutMappingSet() override;

    void process (mapping::ChipPin* changed) override;
    /** Reads an "output-mappings" element: device events, then mappings of a control alias, value
        and modifiers to a sequence. Aliases not registered yet wait for resolvePending. Without
        device events, "Startup" and "Shutdown" switch every mapped message off. Always true. */
    bool readXml (const juce::XmlElement& element) override;
    /** Fills an "output-mappings" element. */
    void writeXml (juce::XmlElement& element) const override;
    void resolvePending() override;
    /** Drops every entry and device sequence; the last states stay. */
    void clear() override;

    /** The sequence (copied) for the address and value (any value with `anyValue`) under the
        condition, replacing an entry of the same value. */
    void setEntry (const control::ControlAddress& address, const control::ControlValue& value, bool anyValue,
                   const MidiSequence& sequence, control::ModifierCondition condition);
    /** "Startup", "Shutdown" or "StateRequest"; another name is added. Copied. */
    void setDeviceEvent (const juce::String& name, const MidiSequence& sequence);
    void sendDeviceEvent (const juce::String& name, bool immediate);

    /** Mirrors the control's state onto the event: its value as a controller's, or a note lit at
        127 while on and 0 while off. Only for controls that publish their state. */
    void addMirror (const control::ControlAddress& address, const MidiEvent& event);
    void removeMirror (const control::ControlAddress& address, const MidiEvent& event);
    bool hasMirror (const control::ControlAddress& address, const MidiEvent& event) const;

    /** The switch-off forms of every event the entries send, in key order. */
    std::vector<MidiEvent> getResetEvents() const;
    std::set<control::ControlAddress> getMappedAddresses() const;

    void modifierChanged (std::uint8_t channel, const control::ControlValue& value) override;

    control::ControlStatePin& getInputPin() const noexcept { return *input; }
    mapping::LogicPin& getEnablingPin() const noexcept { return *enablingInput; }
    MidiBufferPin& getOutputPin() const noexcept { return *output; }
    mapping::LogicPin& getEnabledPin() const noexcept { return *enabledPin; }

private:
    struct Entry
    {
        control::ControlValue value;
        bool anyValue = false;
        std::unique_ptr<MidiSequence> sequence;
        /** Instead of a sequence, for String states: the displays' text. */
        std::unique_ptr<MidiText> text;
    };

    using Entries = std::vector<Entry>;
    using ByAddress = std::map<control::ControlAddress, Entries>;

    control::ControlStatePin* const input = new control::ControlStatePin (this);
    mapping::LogicPin* const enablingInput = new mapping::LogicPin (this);
    MidiBufferPin* const output = new MidiBufferPin (this);
    mapping::LogicPin* const enabledPin = new mapping::LogicPin (this);
    // The enabling input as the delivery thread reads it: the pin's own value is written on the
    // message thread while states arrive.
    std::atomic<bool> showingStates { true };

    mutable std::recursive_mutex lock;
    std::map<std::uint32_t, ByAddress> table;
    std::map<juce::String, std::unique_ptr<MidiSequence>> deviceEvents;
    std::map<std::uint32_t, MidiEvent> resetEvents;
    std::set<control::ControlAddress> mappedAddresses;
    std::map<control::ControlAddress, control::ControlState> lastStates;
    control::ModifierCondition condition;

    struct Pending
    {
        juce::String alias;
        int generation = -1;
        juce::XmlElement mapping;
    };

    std::vector<Pending> pending;
    int generation = 0;

    void handleAsyncUpdate() override;
    void handleState (const control::ControlState& state);
    void stopAddress (const control::ControlAddress& address);
    void collectResetEvents (const MidiSequence& sequence);
    /** Builds the entry a "mapping" element describes for the address; false when it is refused. */
    bool readMapping (const juce::XmlElement& mapping, const control::ControlAddress& address);
    MidiSequence makeResetSequence() const;
    const Entry* findEntry (const Entries& entries, const control::ControlValue& value) const;
    /** Builds the display-text entry a "mapping" element describes. */
    void readTextMapping (const juce::XmlElement& mapping, const control::ControlAddress& address, control::ModifierCondition entryCondition);
    /** The note entries of a mirror: (on, off), each null when missing. */
    std::pair<const Entry*, const Entry*> findMirror (const control::ControlAddress& address, const MidiEvent& event) const;
};

} // namespace midi
