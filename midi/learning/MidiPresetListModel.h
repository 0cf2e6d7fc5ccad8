#pragma once

#include "control/midi/MidiPresetRegistry.h"
#include "mapping/EventMapping.h"
#include "mapping/PresetListModel.h"
#include "mapping/midi/MidiEvent.h"
#include "midi/presets/MidiOptionPreset.h"

namespace control
{
class ControlCenter;
}

namespace midi
{

/** The MIDI presets a learn window offers for one entry: for a learnt event, those that drive the
    target's kind of control from that kind of message; for a group command (a jog wheel), the
    sequence presets that serve its preset text. The presets' option editors live as long as the
    list, so each learn window starts from fresh ones. Message thread. */
class MidiPresetListModel : public mapping::PresetListModel, private mapping::MappingPresetListener
{
public:
    MidiPresetListModel (control::ControlCenter& centre, const control::EventMapping& entry,
                         const control::PresetRegistry<MidiMappingPreset>* registry = MidiPresetRegistry::getInstance());
    ~MidiPresetListModel() override;

    /** The presets for the last event given, or for the group when the entry has a preset text. */
    void refresh() override;
    /** Lists the single-event presets that suit the event. */
    void refreshForEvent (const MidiEvent& event);
    /** Lists the sequence presets that accept the target's preset text; nothing without one. */
    void refreshForGroup();
    /** Selects the settings' preset and loads the settings into its editors; forced, the listeners
        hear of it even when that preset was selected already. */
    void applySettings (const mapping::PresetSettings& settings, bool force = false);
    /** An existing mapping: the presets for its first event, its preset selected with its settings
        (always told, so that the window shows its options), and the auto-mirror choice as the
        mapping had it. */
    void selectForMapping (const control::EventMapping& mapping, const mapping::PresetSettings& settings);
    /** The listed preset of exactly that name, or null. */
    MidiOptionPreset* findPreset (const juce::String& name) const;
    MidiOptionPreset* getSelectedMidiPreset() const;
    /** Writes the selected preset's settings; false when none is selected. */
    bool writeSelectedSettings (mapping::PresetSettings& settings) const;

    /** Whether a preset's target kind suits the entry's control. */
    bool acceptsTargetKind (int presetTargetKind) const;
    static bool acceptsEventKind (const MidiEvent& event, int presetEventKind);

private:
    control::ControlCenter& centre;
    const control::EventMapping entry;
    std::vector<core::Ref<MidiOptionPreset>> all;
    std::unique_ptr<MidiEvent> lastEvent;
    bool feedback = false;
    bool mirror = true;

    void presetChanged (mapping::MappingPreset*) override {}
    void presetOptionsChanged (mapping::MappingPreset* preset) override;
};

} // namespace midi
