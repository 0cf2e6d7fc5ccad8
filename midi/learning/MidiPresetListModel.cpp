/*
 * Chooses which MIDI presets fit a control and keeps the selected one in step with stored
 * settings. One option preset per registry entry is made at construction, and the refreshes only
 * pick from that pool, so option values survive a new listing. Settings can only be applied to a
 * preset that is listed, so the list has to be filled first.
 */
#include "midi/learning/MidiPresetListModel.h"

#include "control/ControlCenter.h"

namespace midi
{

MidiPresetListModel::MidiPresetListModel (control::ControlCenter& controlCenter, const control::EventMapping& mappingEntry,
                                          const control::PresetRegistry<MidiMappingPreset>* registry)
    : centre (controlCenter), entry (mappingEntry)
{
    // A null registry gives an empty pool, and presets of other types are passed over.
    for (int i = 0; registry != nullptr && i < registry->getNumPresets(); ++i)
        if (const auto* preset = dynamic_cast<const MidiPreset*> (registry->getPreset (i)))
            all.emplace_back (new MidiOptionPreset (*preset));

    control::ControlDescription description;

    if (const auto* command = entry.getFirstCommand())
        feedback = centre.describeControl (command->getAddress(), description) && description.isOutput();

    addListener (this);
}

MidiPresetListModel::~MidiPresetListModel()
{
    removeListener (this);
}

void MidiPresetListModel::refresh()
{
    if (lastEvent != nullptr)
        refreshForEvent (*lastEvent);
    else if (entry.hasPresetText (centre))
        refreshForGroup();
}

bool MidiPresetListModel::acceptsTargetKind (int presetTargetKind) const
{
    const auto* command = entry.getFirstCommand();
    const auto wanted = command != nullptr ? mapping::MappingPreset::targetKindOfValueKind (centre.getControlKind (command->getAddress())) : -1;
    // Without a command wanted is -1, and the range test refuses it even for a preset whose own
    // kind is -1.
    return wanted >= 0 && presetTargetKind == wanted;
}

bool MidiPresetListModel::acceptsEventKind (const MidiEvent& event, int presetEventKind)
{
    const auto& message = event.getMessage();

    switch (presetEventKind)
    {
        case (int) PresetEventClass::programChange: return message.isProgramChange();
        case (int) PresetEventClass::note:          return message.isNoteOnOrOff();
        // Controllers and the pitch wheel share one class. Other messages, such as aftertouch,
        // suit no preset.
        case (int) PresetEventClass::continuous:    return message.isController() || message.isPitchWheel();
        default:                                    return false;
    }
}

void MidiPresetListModel::refreshForEvent (const MidiEvent& event)
{
    lastEvent = std::make_unique<MidiEvent> (event);
    std::vector<core::Ref<mapping::MappingPreset>> listed;

    for (const auto& preset : all)
    {
        // Presets that need a preset text are for groups and are left out here.
        if (preset->requiresPresetText() || ! acceptsTargetKind (preset->getTargetKind()) || ! acceptsEventKind (event, preset->getInputKind()))
            continue;

        // Passed on at each listing, because mirror can change between two of them.
        preset->setAutoMirrorContext (feedback, mirror);
        listed.emplace_back (preset.get());
    }

    setPresets (std::move (listed));
}

void MidiPresetListModel::refreshForGroup()
{
    const auto* command = entry.getFirstCommand();
    const auto text = command != nullptr ? centre.getControlPresetText (command->getAddress()) : juce::String();

    // Without a text the list stays as it was.
    if (text.isEmpty())
        return;

    std::vector<core::Ref<mapping::MappingPreset>> listed;

    for (const auto& preset : all)
        if (preset->requiresPresetText() && preset->acceptsPresetText (text))
            listed.emplace_back (preset.get());

    setPresets (std::move (listed));
}

void MidiPresetListModel::applySettings (const mapping::PresetSettings& settings, bool force)
{
    // The editors are made before they take the settings: made later, they would start from their
    // own values.
    if (auto* preset = findPreset (settings.getPresetName()))
        for (int i = 0; i < preset->getNumOptions(); ++i)
            preset->getOrCreateOptionEditor (i);

    selectPresetFor (settings, force);
}

void MidiPresetListModel::selectForMapping (const control::EventMapping& mapping, const mapping::PresetSettings& settings)
{
    // Comes before the refresh, which hands mirror to the presets. Settings without a choice keep
    // the current value, true at first.
    mirror = settings.hasAutoMirrorMidiOut() ? settings.getAutoMirrorMidiOut() : mirror;

    if (const auto* event = dynamic_cast<const MidiEvent*> (mapping.getFirstEvent()))
        refreshForEvent (*event);

    // Comes after the refresh, so that the preset to select is already listed.
    applySettings (settings, true);
}

MidiOptionPreset* MidiPresetListModel::findPreset (const juce::String& name) const
{
    const auto row = findRow (name);
    // The cast relies on both refreshes listing nothing but presets from the pool, which are all
    // of this type.
    return row >= 0 ? static_cast<MidiOptionPreset*> (getPreset (row)) : nullptr;
}

MidiOptionPreset* MidiPresetListModel::getSelectedMidiPreset() const
{
    return static_cast<MidiOptionPreset*> (getSelectedPreset());
}

bool MidiPresetListModel::writeSelectedSettings (mapping::PresetSettings& settings) const
{
    const auto* preset = getSelectedMidiPreset();

    // With nothing selected the caller's settings stay untouched.
    if (preset == nullptr)
        return false;

    preset->writeSettings (settings);
    return true;
}

void MidiPresetListModel::presetOptionsChanged (mapping::MappingPreset* preset)
{
    // One option's value can decide whether others are enabled, so this runs at each change.
    if (preset != nullptr)
        static_cast<MidiOptionPreset*> (preset)->refreshEnabling();
}

} // namespace midi
