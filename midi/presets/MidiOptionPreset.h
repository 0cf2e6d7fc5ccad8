#pragma once

#include "mapping/MappingPreset.h"
#include "midi/presets/MidiPreset.h"
#include "midi/presets/MidiPresetOptions.h"

namespace midi
{

/** A built-in MIDI preset as the learn windows show it: its option editors (made on first request
    and owned here) and, for a control that publishes its state, the "Auto MIDI OUT" choice after
    them. Settings it writes name the MIDI preset itself, as the mapping sets expect. Message thread. */
class MidiOptionPreset : public mapping::MappingPreset
{
public:
    explicit MidiOptionPreset (const MidiPreset& preset);

    const MidiPreset& getMidiPreset() const noexcept { return preset; }

    bool requiresPresetText() const override { return preset.isSequencePreset(); }
    bool acceptsPresetText (const juce::String& text) const override { return preset.acceptsPresetText (text); }
    int getNumEvents() const override { return preset.getNumEvents(); }
    juce::String getEventName (int index) const override { return preset.getEventName (index); }
    int getInputKind() const override { return (int) preset.getEventClass(); }
    int getTargetKind() const override;
    /** The editors, and the auto-mirror choice last when it is offered. */
    int getNumOptions() const override;
    void storeOptions (mapping::PresetSettings& settings) const override;
    /** Settings without parameters leave the editors as they are. */
    void loadOptions (const mapping::PresetSettings& settings) override;
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

    /** Whether the control offered publishes its state, and whether mirroring starts on. */
    void setAutoMirrorContext (bool controlHasOutput, bool mirrorByDefault);
    bool offersAutoMirror() const noexcept { return preset.offersAutoMirror (controlHasOutput); }

    /** The settings of a mapping with this preset: the MIDI preset, the editors' values when any was
        made, and the auto-mirror choice when it is shown. */
    void writeSettings (mapping::PresetSettings& settings) const;

    /** Enables each editor that depends on another as that one reads now; an editor being made is
        counted at its index before the preset holds it. */
    void refreshEnabling (int madeIndex = -1, mapping::MappingOptionEditor* made = nullptr);

private:
    const MidiPreset& preset;
    const MidiPresetOptions options;
    bool controlHasOutput = false;
    bool mirrorDefault = false;

    int autoMirrorIndex() const noexcept { return (int) options.editors.size(); }
    mapping::MappingOptionEditor* autoMirrorEditor() const;
    mapping::MappingOptionEditor* editorAt (int index, int madeIndex, mapping::MappingOptionEditor* made) const;
    void refreshAutoMirror();
};

} // namespace midi
