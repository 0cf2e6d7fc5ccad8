#pragma once

#include "mapping/PresetListModel.h"

namespace mapping
{

/** The list of a preset list model; clicking a row selects its preset. Message thread. */
class PresetSelector : public juce::ListBox, private MappingPresetListener
{
public:
    explicit PresetSelector (PresetListModel& model);
    ~PresetSelector() override;

private:
    PresetListModel& presets;

    void presetChanged (MappingPreset*) override;
    void presetOptionsChanged (MappingPreset*) override {}
};

} // namespace mapping
