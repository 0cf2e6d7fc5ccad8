#pragma once

#include "base/vice/VerticalLayoutManager.h"
#include "mapping/PresetListModel.h"

namespace mapping
{

/** The titled list of a preset list model; clicking a row selects its preset. A selection made on
    another thread (a list fed by a device) is shown once the message thread gets to it. Message thread. */
class PresetSelector : public juce::Component, private MappingPresetListener, private juce::AsyncUpdater
{
public:
    explicit PresetSelector (PresetListModel& model);
    ~PresetSelector() override;

    juce::ListBox& getListBox() noexcept { return list; }
    const juce::Label& getTitle() const noexcept { return title; }

    void resized() override;

private:
    PresetListModel& presets;
    juce::Label title;
    juce::ListBox list;
    vice::VerticalLayoutManager layout;

    void presetChanged (MappingPreset*) override;
    void presetOptionsChanged (MappingPreset*) override {}
    void handleAsyncUpdate() override;

    JUCE_LEAK_DETECTOR (PresetSelector)
};

} // namespace mapping
