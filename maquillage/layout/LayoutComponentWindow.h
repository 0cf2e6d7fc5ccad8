#pragma once

#include "maquillage/layout/LayoutComponent.h"

namespace maquillage
{

/** A transparent window laid over a layout component while something is dragged over it, where the
    component cannot show a highlight itself (files, native widgets). Drags and drops on it are the
    component's. Message thread only. */
class LayoutComponent::Window : public juce::Component, public juce::DragAndDropTarget, public juce::FileDragAndDropTarget
{
public:
    /** A temporary window that takes no clicks or keys: the toolkit's window flags. */
    static constexpr int windowFlags = 1030;

    explicit Window (LayoutComponent& owner);
    ~Window() override;

    /** Over the owner again, and shown. */
    void reshowOverWindow();

    void paint (juce::Graphics& g) override;

    bool isInterestedInDragSource (const SourceDetails& details) override { return owner.isInterestedInDragSource (details); }
    void itemDragEnter (const SourceDetails& details) override { owner.itemDragEnter (details); }
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override { owner.itemDropped (details); }

    bool isInterestedInFileDrag (const juce::StringArray& files) override { return owner.isInterestedInFileDrag (files); }
    void fileDragEnter (const juce::StringArray& files, int x, int y) override { owner.fileDragEnter (files, x, y); }
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override { owner.filesDropped (files, x, y); }

private:
    LayoutComponent& owner;
};

} // namespace maquillage
