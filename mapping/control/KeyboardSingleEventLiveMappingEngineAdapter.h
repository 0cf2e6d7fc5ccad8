#pragma once

#include "mapping/control/KeyboardPresetListModel.h"
#include "mapping/control/SingleEventLiveMappingEngineAdapter.h"

namespace control
{

/** Connects the single-event engine to the keyboard learn window's preset list. */
class KeyboardSingleEventLiveMappingEngineAdapter : public SingleEventLiveMappingEngineAdapter
{
public:
    explicit KeyboardSingleEventLiveMappingEngineAdapter (KeyboardPresetListModel& list) : presets (list) {}

    void* getPresetList() override { return &presets; }
    /** A capture keeps the preset chosen, or selects the first fitting one, so that the key drives
        the target at once. */
    void eventCaptured (const Event&) override { presets.refresh(); }
    void showMapping (const EventMapping&, const mapping::PresetSettings& options) override { presets.selectSettings (options); }
    /** Learning from the skin names the preset its element suggests ("Holder Button" for a button
        that holds while pressed): it wins over the first fitting one when the target takes it. */
    void setPreferredPreset (const juce::String& presetName) { preferred = presetName; }
    bool hasPreferredPreset() override { return presets.findRow (preferred) >= 0; }
    void selectPreferredPreset() override { presets.select (presets.findRow (preferred)); }

    bool readOptions (mapping::PresetSettings& options) override
    {
        const auto* preset = presets.getSelectedPreset();

        if (preset == nullptr)
            return false;

        preset->fillSettings (options);
        return true;
    }

private:
    KeyboardPresetListModel& presets;
    juce::String preferred;
};

} // namespace control
