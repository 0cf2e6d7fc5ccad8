#pragma once

#include "mapping/PresetListModel.h"

namespace mapping
{

/** The list of a preset list model; clicking a row selects its preset. A selection made on another
    thread (a list fed by a device) is shown once the message thread gets to it. Message thread. */
class PresetSelector : public juce::ListBox, private MappingPresetListener, private juce::AsyncUpdater
{
public:
    explicit PresetSelector (PresetListModel& model);
    ~PresetSelector() override;

private:
    PresetListModel& presets;

    void presetChanged (MappingPreset*) override;
    void presetOptionsChanged (MappingPreset*) override {}
    void handleAsyncUpdate() override;
};

} // namespace mapping
