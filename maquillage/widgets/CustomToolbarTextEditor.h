#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** A toolbar item holding a single-line text editor (the developer console's search box); the
    empty editor shows a grey placeholder. Message thread only. */
class CustomToolbarTextEditor : public juce::ToolbarItemComponent
{
public:
    CustomToolbarTextEditor (int itemId, const juce::String& placeholder);

    juce::TextEditor& getEditor() noexcept { return editor; }

    // juce::ToolbarItemComponent
    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferredSize, int& minSize, int& maxSize) override;
    void paintButtonArea (juce::Graphics&, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>& newArea) override;

private:
    juce::TextEditor editor;

    JUCE_DECLARE_NON_COPYABLE (CustomToolbarTextEditor)
};

} // namespace maquillage
