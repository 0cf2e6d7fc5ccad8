/*
 * Shows one preset's option editors in a row inside a scrolling view and reports their edits to
 * the preset list model. Showing a preset borrows its editors, hooks their change callbacks and
 * lays them out; detaching undoes this without deleting them. An edit only triggers an async
 * update, so several edits before the message is handled become one report about the shown preset.
 */
#include "mapping/PresetOptionsViewport.h"

namespace mapping
{

namespace options_view
{
constexpr int margin = 5, gap = 10, titleHeight = 20, viewTop = 25;
} // namespace options_view

PresetOptionsViewport::PresetOptionsViewport (PresetListModel& model)
    : presets (model), title ({}, juce::translate ("Preset Options"))
{
    addAndMakeVisible (title);
    addAndMakeVisible (viewport);
    // False leaves ownership here: the content is a member and the viewport must not delete it.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (false, true);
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
        // The preset keeps its editors after this panel is gone, so a callback left in place would
        // call through a dangling `this`.
        editor->onValuesChanged = nullptr;
        content.removeChildComponent (editor);
    }

    editors.clear();
}

void PresetOptionsViewport::showPreset (MappingPreset* preset)
{
    if (preset == shown)
        return;

    // A waiting update reports whatever `shown` is when it runs, so it has to go before `shown`
    // changes, or the old preset's edit would be told as the new one's.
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

void PresetOptionsViewport::paint (juce::Graphics& g)
{
    // The panel's own colour only: a window's list colour must not tint it.
    g.fillAll (findColour (juce::ListBox::backgroundColourId, false));
    g.fillRect (viewport.getBounds());
}

void PresetOptionsViewport::resized()
{
    title.setBounds (0, 0, getWidth(), options_view::titleHeight);
    viewport.setBounds (0, options_view::viewTop, getWidth(), getHeight() - options_view::viewTop);
    layOutEditors();
}

void PresetOptionsViewport::layOutEditors()
{
    const auto columns = (int) editors.size();
    const auto width = columnWidth * columns;
    // A row wider than the view scrolls: room for the scroll bar under it.
    const auto viewWidth = viewport.getWidth();
    const auto height = viewport.getHeight() - (width > viewWidth ? viewport.getScrollBarThickness() : 0);
    // In a view 500 wide, two editors take 300 and start at 100; four take 600, so they start at 0
    // and the content grows to 600 and scrolls.
    const auto left = juce::jmax (0, (viewWidth - width) / 2);
    content.setBounds (0, 0, juce::jmax (width, viewWidth), height);
    layout.layout ({ left, 0, width, height });
}

} // namespace mapping
