#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class DeveloperComponents;

/** One row of the component inspector's tree: a component and, below it, its children as they
    were when the row was built. The row flags a component with no size (red) or reaching outside
    its parent (yellow), greys out a hidden one, and says so once the component is deleted.
    Message thread only. */
class ComponentTreeViewItem : public juce::TreeViewItem
{
public:
    ComponentTreeViewItem (juce::Component& component, DeveloperComponents& inspector);

    /** The text the row draws. */
    juce::String getRowText() const;

    juce::Component* getComponent() const noexcept { return component.getComponent(); }
    bool hasNoSize() const noexcept { return noSize; }
    bool isOutsideParent() const noexcept { return outsideParent; }
    bool wasVisible() const noexcept { return visible; }

    // juce::TreeViewItem
    bool mightContainSubItems() override { return childCount > 0; }
    void paintItem (juce::Graphics& g, int width, int height) override;
    void itemSelectionChanged (bool isNowSelected) override;
    int getItemHeight() const override { return 20; }
    bool canBeSelected() const override { return true; }

private:
    const juce::String text;
    const juce::String typeName;
    DeveloperComponents& inspector;
    juce::Component::SafePointer<juce::Component> component;
    const int childCount;
    const bool visible;
    const bool noSize;
    const bool outsideParent;

    JUCE_DECLARE_NON_COPYABLE (ComponentTreeViewItem)
};

} // namespace maquillage
