#pragma once

#include "maquillage/layout/LayoutManagerListener.h"
#include "maquillage/widgets/LayoutComponentPropertyPanel.h"
#include "maquillage/widgets/SourceListModel.h"
#include "maquillage/widgets/XmlCodeTokeniser.h"

namespace maquillage
{

class LayoutComponent;

/** The skin author's workbench in layout debug mode: a second top-level window with buttons that
    reload the application's skin (layout and style, layout, or style), the lists of its layout and
    style sources (a style source can be switched off), the text of the source picked in either,
    and on the "watch" tab the debug-mode switch and the properties of the component last picked
    in the application window.

    The layout manager is one per process, so the window is not laid out by a skin of its own: its
    fixed arrangement (a 40-pixel toolbar over a left panel of 30 % and the code view) is the one
    that skin gave. Made and deleted by the layout manager's initialise. Message thread. */
class LayoutDebugWindow final : public StyleSourceOptionComponent::StyleSourceListener,
                                private juce::Button::Listener,
                                private juce::ComponentListener,
                                private LayoutManagerListener,
                                private LiveInstanceCount<LayoutDebugWindow>
{
public:
    static constexpr int bodyWidth = 850, bodyHeight = 700, toolbarHeight = 40, rowHeight = 20;

    explicit LayoutDebugWindow (LayoutManager& inspected);
    ~LayoutDebugWindow() override;

    /** The application's skin was loaded: the lists show its sources; no component is shown. */
    void skinLoaded();
    void showComponentProperties (LayoutComponent* component);

    // The window's parts, for the tools' tests.
    juce::DocumentWindow& getWindow() noexcept { return window; }
    juce::ListBox& getStructureList() noexcept { return structureList; }
    juce::ListBox& getStyleList() noexcept { return styleList; }
    juce::CodeDocument& getCodeDocument() noexcept { return codeDocument; }
    juce::ToggleButton& getDebugToggle() noexcept { return debugToggle; }
    LayoutComponentPropertyPanel& getPropertyPanel() noexcept { return propertyPanel; }
    juce::TextButton& getReloadButton (int index) noexcept { return *reloadButtons[index]; }
    juce::TabbedComponent& getTabs() noexcept { return tabs; }

    void styleSourceToggled (StyleSourceOptionComponent& row) override;
    void styleSourceSelected (const juce::String& key) override;

private:
    /** The fixed arrangement of the toolbar, the tabs and the code view. */
    class Content final : public juce::Component
    {
    public:
        explicit Content (LayoutDebugWindow& owner);
        void resized() override;

    private:
        LayoutDebugWindow& owner;
    };

    LayoutManager& layoutManager;
    bool ready = false;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    juce::OwnedArray<juce::TextButton> reloadButtons;
    SourceListModel structureModel { SourceListModel::layoutSources, layoutManager, *this };
    SourceListModel styleModel { SourceListModel::styleSources, layoutManager, *this };
    juce::ListBox structureList { "structure", &structureModel }, styleList { "style", &styleModel };
    juce::CodeDocument codeDocument;
    XmlCodeTokeniser tokeniser;
    std::unique_ptr<juce::CodeEditorComponent> codeView;
    juce::Component watchPage;
    juce::ToggleButton debugToggle { "Enable debug mode" };
    LayoutComponentPropertyPanel propertyPanel;
    std::unique_ptr<Content> content;
    juce::DocumentWindow window { "Layout debug", juce::Colours::black, juce::DocumentWindow::allButtons, true };

    void buttonClicked (juce::Button* button) override;
    void componentMovedOrResized (juce::Component& component, bool moved, bool resized) override;
    void layoutLoaded (LayoutManager*) override { skinLoaded(); }
    /** Runs a reload of the application's skin later, on the message loop. */
    static void reloadLater (bool styles, bool layout);
};

} // namespace maquillage
