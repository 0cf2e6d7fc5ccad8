#pragma once

#include "control/ControlAddress.h"
#include "control/midi/MidiPresetRegistry.h"
#include "mapping/EventMappingSet.h"
#include "mapping/TriggerPin.h"
#include "mapping/midi/MidiEventPin.h"
#include "midi/mapping/MidiMapping.h"

#include <array>
#include <map>
#include <set>

namespace midi
{

class MidiIn;

/** The input side of a device's controller mapping: every mapping of the device, filed by the keys
    of its events and by its target. An event on "input" runs through the graphs of the mappings
    filed under its key (a SetLogic to the priority control acting first on a press and last on a
    release), falls back to the mappings without modifier when none is filed under the modifier in
    force, and resets the take-over state of the same control's other targets. "inputModifiersOnly"
    feeds modifier mappings only; "allTakeOver" and "noTakeOver" switch take-over of the direct
    fader mappings. It also keeps the device's 14-bit pairs and the table of mappings whose
    control's state is mirrored back to the device.
    It takes no lock: events and changes both come on the message thread. */
class MidiEventMappingSet : public control::EventMappingSet
{
public:
    /** A mapping of one event to one command whose state goes back to the device. */
    struct AutoMirror
    {
        control::ControlAddress target;
        std::unique_ptr<MidiEvent> event;
        bool on = false;
    };

    /** The control whose SetLogic acts before the others on a press and after them on a release. */
    static constexpr int priorityFamily = 1;
    static constexpr int priorityControl = 112;

    explicit MidiEventMappingSet (control::ControlCenter& centre);
    ~MidiEventMappingSet() override;

    void process (mapping::ChipPin* changed) override;

    bool addMapping (const control::EventMapping& entry, const mapping::PresetSettings& settings, int index) override;
    bool removeMapping (const control::EventMapping& entry, int index) override;
    int countMappings (const control::EventMapping& entry) const override;
    bool getMapping (control::EventMapping& entry, int index) const override;
    bool isModifierEvent (const control::Event& event) const override;
    juce::String getXmlTagName() const override { return "midiMappings"; }
    bool canMapTarget (const control::EventMapping&) const override { return true; }
    void unmapEvent (const control::Event& event) override;
    bool setMappingOptions (const control::EventMapping& entry, int index, const mapping::PresetSettings& settings) override;
    bool getMappingOptions (const control::EventMapping& entry, int index, mapping::PresetSettings& settings) const override;
    bool findMappingsOfEvent (const control::Event& event, std::vector<std::pair<control::EventMapping, int>>& found) const override;
    void processEvent (const control::Event& event) override;
    bool setMappingName (const control::EventMapping& entry, int index, const juce::String& name) override;
    juce::String getMappingName (const control::EventMapping& entry, int index) const override;
    bool allowsSharedEvents() const override { return true; }

    /** Reads an "input-mappings" element: the 14-bit tables, then each mapping (events, controls by
        alias, preset and parameters). Mappings whose alias is not registered yet wait for
        resolvePending. Clears first; never fails as a whole. */
    bool readXml (const juce::XmlElement& element) override;
    /** Fills an "input-mappings" element. */
    void writeXml (juce::XmlElement& element) const override;
    void resolvePending() override;
    void clear() override;

    /** Where presets are found by name; the process-wide registry unless set. */
    void setPresetRegistry (const control::PresetRegistry<MidiMappingPreset>* registry) noexcept { presets = registry; }
    const control::PresetRegistry<MidiMappingPreset>* getPresetRegistry() const noexcept { return presets; }

    /** Runs one event through the mappings; with modifiersOnly only modifier mappings act. */
    void processEvent (const MidiEvent& event, bool modifiersOnly);
    /** Makes every "Direct Fader/Knob" mapping emit SetNormalTakeOver (on) or SetNormal (off). */
    void setTakeOverForAll (bool on);

    bool hasSharedEvents() const noexcept { return ! sharedKeys.empty(); }
    /** One event per key that several mappings share, in key order. */
    std::vector<MidiEvent> getSharedEvents() const;
    const std::map<std::uint32_t, AutoMirror>& getAutoMirrorTable() const noexcept { return autoMirrors; }

    /** A pair of the device's 14-bit table; channel 0 stands for all 16 channels. Channels and
        numbers out of range are ignored. */
    void addFourteenBitPair (int channel, int msb, int lsb, bool reverseOrder);
    /** Gives the device its pairs: the table's, or the 32 standard pairs on every channel without one. */
    void applyFourteenBitTable (MidiIn& device) const;

    /** The mappings in the order they were added. */
    std::vector<core::Ref<MidiMapping>> getMappings() const;

private:
    struct ByCommands
    {
        bool operator() (const control::EventMapping& a, const control::EventMapping& b) const { return control::EventMapping::lessByCommands (a, b); }
    };

    MidiEventPin* const input = new MidiEventPin (this);
    MidiEventPin* const inputModifiersOnly = new MidiEventPin (this);
    mapping::TriggerPin* const noTakeOver = new mapping::TriggerPin (this);
    mapping::TriggerPin* const allTakeOver = new mapping::TriggerPin (this);

    std::map<std::uint32_t, AutoMirror> autoMirrors;
    int lastId = 0;
    std::multimap<std::uint32_t, int> keyIndex;
    std::set<std::uint32_t> sharedKeys;
    std::map<control::EventMapping, std::vector<int>, ByCommands> targetIndex;
    std::vector<std::pair<int, core::Ref<MidiMapping>>> mappings;
    std::vector<core::Ref<MidiMapping>> scratch;
    // The 14-bit pairs: MSB → (LSB, reverse order), per channel; all channels when read without one.
    std::array<std::map<std::uint8_t, std::pair<std::uint8_t, bool>>, 16> pairs;
    bool tableRead = false;
    bool allChannels = false;

    struct Pending
    {
        juce::String name;
        control::EventMapping entry;
        juce::String alias;
        std::unique_ptr<juce::XmlElement> preset;
        int generation = -1;
    };

    std::vector<Pending> pending;
    int generation = 0;
    const control::PresetRegistry<MidiMappingPreset>* presets = MidiPresetRegistry::getInstance();

    void readTables (const juce::XmlElement& element);
    void readMapping (const juce::XmlElement& element);
    /** Adds the mapping with the preset the element names; false when there is no such preset. */
    bool addFromPresetElement (const control::EventMapping& entry, const juce::XmlElement* presetElement, const juce::String& name);
    bool acceptsInput (const control::ControlAddress& address) const;

    MidiMapping* findById (int id) const;
    /** The id at the index of the entry's target (-1: the last); 0 when there is none. */
    int idAt (const control::EventMapping& entry, int index) const;
    int indexOfId (const MidiMapping& mapping, int id) const;
    std::vector<int> idsOfKey (std::uint32_t key) const;
    void recountKey (std::uint32_t key);
    void registerAutoMirror (const control::EventMapping& entry, const mapping::PresetSettings& settings);
    void removeById (int id);

    /** Feeds a mapping and notes its target as touched. */
    void feed (MidiMapping& mapping, const MidiEvent& event, std::set<control::ControlAddress>& touched);
    /** The priority mapping among the ids, probed; a held-back command comes back. */
    std::optional<std::pair<MidiMapping*, control::ControlCommand>> probePriority (const std::vector<int>& ids, const MidiEvent& event,
                                                                                 std::set<control::ControlAddress>& touched, int& skippedId);
    bool fallBack (const MidiEvent& event, std::set<control::ControlAddress>& touched);
    void releaseOthers (const MidiEvent& event, const std::set<control::ControlAddress>& touched);
    static bool isPriorityTarget (const control::ControlAddress& address);
};

} // namespace midi
