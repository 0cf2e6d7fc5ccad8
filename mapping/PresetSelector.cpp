/*
 * Keeps a list box and the preset list model on the same selected row. A click reaches the model
 * through the list box's own callbacks, and a change in the model returns through presetChanged,
 * which refreshes the list at once or passes the work to the message thread.
 */
#include "mapping/PresetSelector.h"

namespace mapping
{

namespace preset_selector
{
constexpr int titleHeight = 20, gap = 5;
} // namespace preset_selector

PresetSelector::PresetSelector (PresetListModel& model)
    : presets (model), title ({}, juce::translate ("Available Presets")), list ({}, &model)
{
    list.setMultipleSelectionEnabled (false);
    list.setWantsKeyboardFocus (false);
    addAndMakeVisible (title);
    addAndMakeVisible (list);
    layout.setGaps (0, preset_selector::gap);
    layout.addComponent (&title, preset_selector::titleHeight);
    layout.addComponent (&list);
    presets.addListener (this);
    // The model may already have a selection, made before this listener was added.
    handleAsyncUpdate();
}

PresetSelector::~PresetSelector()
{
    // Removed first, so that no further change can trigger an update after the cancel.
    presets.removeListener (this);
    cancelPendingUpdate();
}

void PresetSelector::resized()
{
    layout.layout (getLocalBounds());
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
    // Quietly: telling the model of the emptied selection would unselect its preset.
    list.setSelectedRows ({}, juce::dontSendNotification);
    list.updateContent();

    // This does notify the model, but with the row it already has, so select returns early and no
    // loop arises.
    if (presets.getSelectedRow() >= 0)
        list.selectRow (presets.getSelectedRow(), false, true);
}

} // namespace mapping
