#include "mapping/PresetListModel.h"

namespace mapping
{

void PresetListModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    const auto* preset = getPreset (row);

    if (preset == nullptr)
        return;

    if (isSelected)
        g.fillAll (juce::Colour (240, 135, 48));

    g.setColour (juce::Colour (21, 21, 21));
    g.drawText (juce::translate (preset->getName()), 4, 0, width - 8, height, juce::Justification::centredLeft, true);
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

void PresetListModel::selectPresetFor (const PresetSettings& options)
{
    for (int row = 0; row < getNumRows(); ++row)
    {
        if (auto* preset = getPreset (row); preset->getName() == options.getPresetName())
        {
            preset->loadOptions (options);
            select (row);
            return;
        }
    }

    select (-1);
}

void PresetListModel::optionsEdited (MappingPreset* preset)
{
    listeners.call ([preset] (MappingPresetListener& l) { l.presetOptionsChanged (preset); });
}

void PresetListModel::setPresets (std::vector<core::Ref<MappingPreset>> newPresets)
{
    const auto* before = getSelectedPreset();
    const auto name = before != nullptr ? before->getName() : juce::String();
    presets = std::move (newPresets);
    selected = -1;

    for (int row = 0; row < getNumRows(); ++row)
        if (name.isNotEmpty() && getPreset (row)->getName() == name)
            selected = row;
}

} // namespace mapping
