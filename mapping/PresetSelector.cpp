#include "mapping/PresetSelector.h"

namespace mapping
{

PresetSelector::PresetSelector (PresetListModel& model) : juce::ListBox ("PresetSelector", &model), presets (model)
{
    presets.addListener (this);
    presetChanged (nullptr);
}

PresetSelector::~PresetSelector()
{
    presets.removeListener (this);
}

void PresetSelector::presetChanged (MappingPreset*)
{
    updateContent();

    if (presets.getSelectedRow() >= 0)
        selectRow (presets.getSelectedRow(), false, true);
    else
        deselectAllRows();
}

} // namespace mapping
