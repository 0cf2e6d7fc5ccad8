#pragma once

#include "mapping/control/SingleEventLiveMappingEngineAdapter.h"
#include "midi/learning/MidiPresetListModel.h"

namespace midi
{

/** Connects the single-event engine to the MIDI learn window's preset list: a learnt event lists the
    presets that suit it, one of them selected (the one named beforehand when it is listed) so that the
    event drives the target at once; the settings written carry the auto-mirror choice. */
class MidiSingleEventLiveMappingEngineAdapter : public control::SingleEventLiveMappingEngineAdapter
{
public:
    explicit MidiSingleEventLiveMappingEngineAdapter (MidiPresetListModel& list) : presets (list) {}

    void* getPresetList() override { return &presets; }
    void eventCaptured (const control::Event& event) override;
    void showMapping (const control::EventMapping& entry, const mapping::PresetSettings& settings) override
    {
        presets.selectForMapping (entry, settings);
    }
    bool readOptions (mapping::PresetSettings& settings) override;

    void setPresetName (const juce::String& name) { presetName = name; }
    bool hasPreferredPreset() override { return presetName.isNotEmpty() && presets.findPreset (presetName) != nullptr; }
    void selectPreferredPreset() override { presets.select (presets.findRow (presetName)); }

private:
    MidiPresetListModel& presets;
    juce::String presetName;
};

} // namespace midi
