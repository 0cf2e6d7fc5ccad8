#pragma once

#include "maquillage/layout/LayoutComponent.h"

namespace maquillage
{

/** A drop target that stands in for a layout component elsewhere on screen (an overlay window, a
    native proxy): every item and file drag reported to it is the owner's. Message thread only. */
class LayoutComponent::DropForwarder : public juce::DragAndDropTarget, public juce::FileDragAndDropTarget
{
public:
    explicit DropForwarder (LayoutComponent& ownerToStandFor) : owner (ownerToStandFor) {}

    LayoutComponent& getOwner() const noexcept { return owner; }

    bool isInterestedInDragSource (const SourceDetails& details) override { return owner.isInterestedInDragSource (details); }
    void itemDragEnter (const SourceDetails& details) override { owner.itemDragEnter (details); }
    void itemDragExit (const SourceDetails& details) override { owner.itemDragExit (details); }
    void itemDropped (const SourceDetails& details) override { owner.itemDropped (details); }

    bool isInterestedInFileDrag (const juce::StringArray& files) override { return owner.isInterestedInFileDrag (files); }
    void fileDragEnter (const juce::StringArray& files, int x, int y) override { owner.fileDragEnter (files, x, y); }
    void fileDragExit (const juce::StringArray& files) override { owner.fileDragExit (files); }
    void filesDropped (const juce::StringArray& files, int x, int y) override { owner.filesDropped (files, x, y); }

protected:
    LayoutComponent& owner;
};

} // namespace maquillage
