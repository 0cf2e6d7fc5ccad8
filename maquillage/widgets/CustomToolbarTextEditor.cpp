#include "maquillage/widgets/CustomToolbarTextEditor.h"

namespace maquillage
{

CustomToolbarTextEditor::CustomToolbarTextEditor (int itemId, const juce::String& placeholder)
    : juce::ToolbarItemComponent (itemId, "Custom Toolbar TextEditor", false)
{
    editor.setMultiLine (false);
    editor.setTextToShowWhenEmpty (placeholder, juce::Colour (0xff808080));
    addAndMakeVisible (editor);
}

bool CustomToolbarTextEditor::getToolbarItemSizes (int, bool isVertical, int& preferredSize, int& minSize, int& maxSize)
{
    if (isVertical)
        return false;

    preferredSize = 150;
    minSize = 80;
    maxSize = 10000;
    return true;
}

void CustomToolbarTextEditor::paintButtonArea (juce::Graphics&, int, int, bool, bool)
{
}

void CustomToolbarTextEditor::contentAreaChanged (const juce::Rectangle<int>& newArea)
{
    editor.setSize (juce::jmax (0, newArea.getWidth() - 2), juce::jmax (0, juce::jmin (newArea.getHeight() - 2, 22)));
    editor.setCentrePosition (newArea.getCentre());
}

} // namespace maquillage
