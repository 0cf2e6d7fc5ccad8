#include "mapping/PresetOptionsViewport.h"

namespace mapping
{

namespace options_view
{
constexpr int margin = 5, gap = 10;
} // namespace options_view

PresetOptionsViewport::PresetOptionsViewport (PresetListModel& model) : presets (model)
{
    setViewedComponent (&content, false);
    setScrollBarsShown (false, true);
    layout.setMargins (options_view::margin, options_view::margin);
    layout.setGaps (options_view::gap, 0);
}

PresetOptionsViewport::~PresetOptionsViewport()
{
    cancelPendingUpdate();
    detachEditors();
}

void PresetOptionsViewport::detachEditors()
{
    layout.clear();

    for (auto* editor : editors)
    {
        editor->onValuesChanged = nullptr;
        content.removeChildComponent (editor);
    }

    editors.clear();
}

void PresetOptionsViewport::showPreset (MappingPreset* preset)
{
    if (preset == shown)
        return;

    cancelPendingUpdate();
    detachEditors();
    shown = preset;

    for (int i = 0; preset != nullptr && i < preset->getNumOptions(); ++i)
        addEditor (preset->getOrCreateOptionEditor (i));

    if (preset != nullptr && preset->hasExtraOptionEditor())
        addEditor (preset->getExtraOptionEditor());

    layOutEditors();
}

void PresetOptionsViewport::addEditor (MappingOptionEditor* editor)
{
    if (editor == nullptr)
        return;

    editor->onValuesChanged = [this] { triggerAsyncUpdate(); };
    content.addAndMakeVisible (editor);
    layout.addComponent (editor);
    editors.push_back (editor);
}

void PresetOptionsViewport::resized()
{
    juce::Viewport::resized();
    layOutEditors();
}

void PresetOptionsViewport::layOutEditors()
{
    const auto columns = (int) editors.size();
    const auto width = columnWidth * columns;
    // A row wider than the view scrolls: room for the scroll bar under it.
    const auto height = getHeight() - (width > getWidth() ? getScrollBarThickness() : 0);
    const auto left = juce::jmax (0, (getWidth() - width) / 2);
    content.setBounds (0, 0, juce::jmax (width, getWidth()), height);
    layout.layout ({ left, 0, width, height });
}

} // namespace mapping
