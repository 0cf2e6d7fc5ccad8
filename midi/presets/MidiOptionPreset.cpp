/*
 * Puts option editors in front of a MidiPreset and carries their values to and from the preset
 * settings. Editors are addressed by their index in the options list, with the auto-mirror choice
 * at the index just past it. createOptionEditor fills a new editor with its starting values,
 * loadOptions and storeOptions convert between editor and stored form, and writeSettings adds the
 * preset and the auto-mirror choice. Editors that depend on another are enabled again after
 * creation and loading.
 */
#include "midi/presets/MidiOptionPreset.h"

#include "mapping/options/LogicOptionEditor.h"

namespace midi
{

namespace midi_option_preset
{
const juce::String autoMirrorKey = "AutoMirrorMidiOut";
}

// The MidiPreset is held by reference and must outlive this object; its name selects the option
// editors.
MidiOptionPreset::MidiOptionPreset (const MidiPreset& midiPreset)
    : MappingPreset (midiPreset.getName(), midiPreset.getId(), midiPreset.getGraphTemplate()),
      preset (midiPreset),
      options (MidiPresetOptions::of (midiPreset.getName()))
{
}

int MidiOptionPreset::getTargetKind() const
{
    return preset.isSequencePreset() ? -1 : targetKindOfValueKind (preset.getTargetKind());
}

int MidiOptionPreset::getNumOptions() const
{
    // With three editors the auto-mirror choice has index 3, and the count is 4 when it is
    // offered, otherwise 3.
    return autoMirrorIndex() + (offersAutoMirror() ? 1 : 0);
}

void MidiOptionPreset::storeOptions (mapping::PresetSettings& settings) const
{
    MidiPresetOptions::Parameters parameters;

    // Editors that share an object merge into one entry, and for a repeated key the earlier
    // editor's value stays.
    for (size_t i = 0; i < options.editors.size(); ++i)
        if (const auto* editor = getOptionEditor ((int) i))
            for (const auto& [key, value] : editor->getValues())
                parameters[options.editors[i].object].emplace (key, value);

    if (options.toStored != nullptr)
        options.toStored (parameters);

    // Limits are applied last, so they see the values in their stored form, after toStored.
    settings.setParameters (preset.limitParameters (parameters));
}

void MidiOptionPreset::loadOptions (const mapping::PresetSettings& settings)
{
    if (settings.getObjectCount() == 0)
        return;

    auto parameters = settings.getParameters();

    if (options.fromStored != nullptr)
        options.fromStored (parameters);

    // An object missing from the settings gives its editor an empty set of values.
    for (size_t i = 0; i < options.editors.size(); ++i)
        if (auto* editor = getOptionEditor ((int) i))
            editor->setValues (parameters[options.editors[i].object]);

    refreshEnabling();
}

mapping::MappingOptionEditor* MidiOptionPreset::createOptionEditor (int index)
{
    if (index == autoMirrorIndex())
    {
        auto* editor = new mapping::LogicOptionEditor ("Auto MIDI OUT", midi_option_preset::autoMirrorKey);
        editor->setValues ({ { midi_option_preset::autoMirrorKey, mirrorDefault ? "on" : "off" } });
        return editor;
    }

    if (! juce::isPositiveAndBelow (index, autoMirrorIndex()))
        return nullptr;

    const auto& option = options.editors[(size_t) index];
    auto* editor = option.make();

    if (! option.initial.empty())
        editor->setValues (option.initial);

    // The new editor is passed along because getOptionEditor cannot find it yet; it may depend on
    // another editor or be the one others depend on.
    refreshEnabling (index, editor);
    return editor;
}

mapping::MappingOptionEditor* MidiOptionPreset::autoMirrorEditor() const
{
    return getOptionEditor (autoMirrorIndex());
}

void MidiOptionPreset::setAutoMirrorContext (bool hasOutput, bool mirrorByDefault)
{
    controlHasOutput = hasOutput;
    mirrorDefault = mirrorByDefault;
    refreshAutoMirror();
}

void MidiOptionPreset::refreshAutoMirror()
{
    // A new context puts the default back over any choice made in the editor. An editor made later
    // takes the default in createOptionEditor.
    if (auto* editor = autoMirrorEditor(); editor != nullptr && offersAutoMirror())
        editor->setValues ({ { midi_option_preset::autoMirrorKey, mirrorDefault ? "on" : "off" } });
}

void MidiOptionPreset::writeSettings (mapping::PresetSettings& settings) const
{
    fillSettings (settings);
    // Set after fillSettings, so that the settings end up pointing to the MidiPreset and not to
    // this wrapper.
    settings.setPreset (&preset);

    if (const auto* editor = autoMirrorEditor(); editor != nullptr && offersAutoMirror())
    {
        const auto values = editor->getValues();

        if (const auto found = values.find (midi_option_preset::autoMirrorKey); found != values.end())
            settings.setAutoMirrorMidiOut (found->second == "on");
    }
}

mapping::MappingOptionEditor* MidiOptionPreset::editorAt (int index, int madeIndex, mapping::MappingOptionEditor* made) const
{
    return index == madeIndex ? made : getOptionEditor (index);
}

void MidiOptionPreset::refreshEnabling (int madeIndex, mapping::MappingOptionEditor* made)
{
    for (size_t i = 0; i < options.editors.size(); ++i)
    {
        const auto& option = options.editors[i];
        auto* editor = editorAt ((int) i, madeIndex, made);
        const auto* enabling = option.enabledBy >= 0 ? editorAt (option.enabledBy, madeIndex, made) : nullptr;

        // A pair is settled only when both editors exist, so either may be made first: the second
        // one's creation brings the dependent editor up to date.
        if (editor == nullptr || enabling == nullptr)
            continue;

        const auto values = enabling->getValues();
        const auto found = values.find (option.enablingKey);
        // A missing key counts as off.
        editor->setEnabled (found != values.end() && found->second == "on");
    }
}

} // namespace midi
