#include "mapping/PresetSelector.h"

namespace mapping
{

PresetSelector::PresetSelector (PresetListModel& model) : juce::ListBox ("PresetSelector", &model), presets (model)
{
    presets.addListener (this);
    handleAsyncUpdate();
}

PresetSelector::~PresetSelector()
{
    presets.removeListener (this);
    cancelPendingUpdate();
}

void PresetSelector::presetChanged (MappingPreset*)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void PresetSelector::handleAsyncUpdate()
{
    updateContent();

    if (presets.getSelectedRow() >= 0)
        selectRow (presets.getSelectedRow(), false, true);
    else
        deselectAllRows();
}

} // namespace mapping
