#include "mapping/PresetListModel.h"

namespace mapping
{

void PresetListModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    const auto* preset = getPreset (row);

    if (preset == nullptr)
        return;

    g.fillAll (isSelected ? juce::Colours::white : juce::Colours::black);
    g.setColour (isSelected ? juce::Colour (255, 165, 0) : juce::Colours::white);
    g.drawText (preset->getName(), 0, 0, width, height, juce::Justification::centred, false);
}

MappingPreset* PresetListModel::getPreset (int row) const
{
    return juce::isPositiveAndBelow (row, (int) presets.size()) ? presets[(size_t) row].get() : nullptr;
}

int PresetListModel::findRow (const juce::String& presetName) const
{
    for (int row = 0; row < (int) presets.size(); ++row)
        if (presets[(size_t) row]->getName() == presetName)
            return row;

    return -1;
}

void PresetListModel::select (int row, bool force)
{
    row = getPreset (row) != nullptr ? row : -1;

    if (row == selected && ! force)
        return;

    selected = row;
    auto* preset = getSelectedPreset();
    listeners.call ([preset] (MappingPresetListener& l) { l.presetChanged (preset); });
}

void PresetListModel::selectPresetFor (const PresetSettings& options, bool force)
{
    const auto row = findRow (options.getPresetName());

    if (auto* preset = getPreset (row))
        preset->loadOptions (options);

    select (row, force);
}

void PresetListModel::optionsEdited (MappingPreset* preset)
{
    listeners.call ([preset] (MappingPresetListener& l) { l.presetOptionsChanged (preset); });
}

void PresetListModel::setPresets (std::vector<core::Ref<MappingPreset>> newPresets)
{
    // Held while the list changes: the old list may have been its last owner.
    const core::Ref<MappingPreset> before (getSelectedPreset());
    presets = std::move (newPresets);
    selected = -1;

    for (int row = 0; row < getNumRows(); ++row)
        if (getPreset (row) == before.get())
            selected = row;

    // A list without the selected preset offers its first one instead, so that a window never shows
    // the options of a preset it no longer lists.
    if (selected < 0 && before.isNotNull())
        select (0, true);
    else if (selected < 0)
        select (0);
}

} // namespace mapping
