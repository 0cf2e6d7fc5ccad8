#include "mapping/PresetOptionsViewport.h"

namespace mapping
{

PresetOptionsViewport::PresetOptionsViewport (PresetListModel& model) : presets (model)
{
    setViewedComponent (&content, false);
}

PresetOptionsViewport::~PresetOptionsViewport()
{
    detachEditors();
}

void PresetOptionsViewport::detachEditors()
{
    for (auto* child : content.getChildren())
        if (auto* editor = dynamic_cast<MappingOptionEditor*> (child))
            editor->onValuesChanged = nullptr;

    content.removeAllChildren();
}

void PresetOptionsViewport::showPreset (MappingPreset* preset)
{
    detachEditors();
    shown = preset;
    const auto width = juce::jmax (getMaximumVisibleWidth(), 1);
    int y = 0;

    for (int i = 0; preset != nullptr && i < preset->getNumOptions(); ++i)
    {
        if (auto* editor = preset->getOrCreateOptionEditor (i))
        {
            editor->setBounds (0, y, width, editor->getHeight());
            editor->onValuesChanged = [this] { presets.optionsEdited(); };
            content.addAndMakeVisible (editor);
            y += editor->getHeight() + 4;
        }
    }

    content.setSize (width, y);
}

} // namespace mapping
