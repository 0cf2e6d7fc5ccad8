#pragma once

#include "maquillage/layout/LayoutManagerListener.h"
#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace maquillage
{

class ComponentBoundsEditor;
class ComponentTreeViewItem;

/** The component inspector: the tree of components under the skin's root element as it was at the
    last refresh, a red outline over the selected one on top of the skin, and its bounds as numbers
    to edit or copy. One per process, made on first use; the developer window shows it as a page
    and deletes it. It only reads and moves components: it runs nothing. Message thread only. */
class DeveloperComponents : public juce::Component,
                            public juce::Button::Listener,
                            public LayoutManagerListener,
                            private LiveInstanceCount<DeveloperComponents>
{
public:
    /** The red outline; it lets every click through to the skin. */
    class Highlighter : public juce::Component
    {
    public:
        Highlighter();
        void paint (juce::Graphics& g) override;
    };

    static DeveloperComponents& getInstance();
    static DeveloperComponents* getInstanceWithoutCreating();
    static void deleteInstance();

    /** Shows the inspector as a page of the developer window. */
    static void showInDeveloperWindow();

    ~DeveloperComponents() override;

    /** Builds the tree again from the root element (none when the root is not a skin element). */
    void refresh();

    /** Outlines the component on top of the skin, replacing the outline shown. */
    void highlight (juce::Component& component);

    /** Shows the component's bounds in the editor, which then edits it. */
    void editBounds (juce::Component& component);

    juce::TreeView& getTreeView() noexcept { return treeView; }
    ComponentTreeViewItem* getRootItem() const noexcept { return rootItem.get(); }
    ComponentBoundsEditor& getBoundsEditor() noexcept { return *boundsEditor; }
    Highlighter* getHighlighter() const noexcept { return highlighter.getComponent(); }
    juce::Button& getButton (const juce::String& text);

    using LiveInstanceCount<DeveloperComponents>::getLiveInstanceCount;

    // juce::Component
    void resized() override;
    void paint (juce::Graphics& g) override;

    // juce::Button::Listener
    void buttonClicked (juce::Button* button) override;

    // LayoutManagerListener
    void layoutLoaded (LayoutManager* manager) override;

private:
    DeveloperComponents();

    void removeHighlighter();

    // A child of the skin's root, which deletes its children when a reload tears it down: the
    // inspector deletes the outline only while it still lives.
    juce::Component::SafePointer<Highlighter> highlighter;
    std::unique_ptr<ComponentBoundsEditor> boundsEditor;
    juce::LookAndFeel_V3 lookAndFeel;
    juce::TextButton refreshButton { "Refresh" }, copyButton { "Copy Bounds" }, hideButton { "Hide Highlight" };
    // The root is the skin's: a reload deletes it, and the inspector must notice.
    juce::Component::SafePointer<juce::Component> root;
    std::unique_ptr<ComponentTreeViewItem> rootItem;
    juce::TreeView treeView;

    JUCE_DECLARE_NON_COPYABLE (DeveloperComponents)
};

} // namespace maquillage
