/*
 * Keeps a JUCE tabbed component and its two buttons in step with a changing set of editors. The
 * buttons end in the same addTab and removeCurrentTab that callers use directly; these change the
 * tabs, name them through getTabName and, if asked to notify, call the subclass hooks. Whether an
 * editor is deleted with its tab is stored as a property on the editor itself, written when it is
 * added and read when it is removed. The choice of a tab comes back through the tab bar's change
 * messages.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** Tabs of editors with "+" and "-" buttons beside the tab bar, for pages whose tabs come and go.
    A tab's editor is deleted with its tab when it was added so. Subclasses name the tabs, make the
    content of a tab added with "+" and hear of tabs added, removed and chosen. Message thread. */
template <typename Editor>
class ExtendableTabbedComponent : public juce::Component, private juce::Button::Listener, private juce::ChangeListener
{
public:
    struct TabDescription
    {
        juce::Colour colour { juce::Colours::white };
        Editor* content = nullptr;
        bool deleteAtTabRemoval = false;
        // Handed on to JUCE, where a negative index appends the tab.
        int insertIndex = -1;
        bool addedByUser = false;
    };

    explicit ExtendableTabbedComponent (juce::TabbedButtonBar::Orientation orientation) : tabs (orientation)
    {
        for (auto* button : { &addButton, &removeButton })
        {
            // The buttons start hidden; they are made visible through getAddButton and
            // getRemoveButton.
            addChildComponent (*button);
            button->addListener (this);
        }

        addAndMakeVisible (tabs);
        // Clicks on the tab component's own empty area fall through, while its children still
        // receive theirs.
        tabs.setInterceptsMouseClicks (false, true);
        // Over the end of the tab bar.
        addButton.toFront (false);
        removeButton.toFront (false);
        tabs.getTabbedButtonBar().addChangeListener (this);
    }

    ~ExtendableTabbedComponent() override
    {
        // Passing false keeps tabRemoved from being called. The subclass part is already destroyed
        // here, so the getTabName that runs is this class's own.
        removeAllTabs (false);
        tabs.getTabbedButtonBar().removeChangeListener (this);

        for (auto* button : { &addButton, &removeButton })
            button->removeListener (this);
    }

    int getNumTabs() const { return tabs.getNumTabs(); }

    /** Null outside the tabs. */
    Editor* getTabContent (int index) const
    {
        return juce::isPositiveAndBelow (index, getNumTabs()) ? dynamic_cast<Editor*> (tabs.getTabContentComponent (index)) : nullptr;
    }

    juce::TabbedComponent& getTabbedComponent() noexcept { return tabs; }
    juce::TextButton& getAddButton() noexcept { return addButton; }
    juce::TextButton& getRemoveButton() noexcept { return removeButton; }

    void addTab (const TabDescription& description, bool notify)
    {
        // The false keeps JUCE from deleting the content, which is left to removeCurrentTab and
        // the property set below. The number is a placeholder name until getTabName is asked.
        tabs.addTab (juce::String (getNumTabs()), description.colour, description.content, false, description.insertIndex);
        juce::String name;
        getTabName (getNumTabs() - 1, name);
        tabs.setTabName (getNumTabs() - 1, name);

        if (description.content != nullptr)
            description.content->getProperties().set (deleteAtRemovalKey, description.deleteAtTabRemoval);

        if (notify)
            tabAdded (description.content);
    }

    void addNewTab()
    {
        TabDescription description;
        description.addedByUser = true;
        createTabContent (description);
        addTab (description, true);
    }

    /** The current tab, or the last one when none is current. */
    void removeCurrentTab (bool notify)
    {
        auto index = tabs.getCurrentTabIndex();

        // JUCE has no current tab after the current one is removed, so repeated removals rely on
        // this fallback: with three tabs, -1 becomes 2. With no tabs it stays -1 and the next test
        // returns.
        if (index < 0)
            index = getNumTabs() - 1;

        if (index < 0)
            return;

        // Fetched before the removal, because afterwards the index means another tab or none.
        auto* content = getTabContent (index);
        tabs.removeTab (index);

        // The hook runs before the deletion, so the editor is still valid inside it; a subclass
        // must not keep the pointer if the editor is deleted with its tab.
        if (notify)
            tabRemoved (content);

        if (content != nullptr && (bool) content->getProperties()[deleteAtRemovalKey])
            delete content;

        // Names depend on position: when "Tab 2" of three goes, the former "Tab 3" becomes "Tab
        // 2".
        for (int i = 0; i < getNumTabs(); ++i)
        {
            juce::String name;
            getTabName (i, name);
            tabs.setTabName (i, name);
        }
    }

    void removeAllTabs (bool notify)
    {
        while (getNumTabs() > 0)
            removeCurrentTab (notify);
    }

    void resized() override
    {
        tabs.setBounds (getLocalBounds());
        const auto orientation = tabs.getOrientation();

        if (orientation == juce::TabbedButtonBar::TabsAtTop || orientation == juce::TabbedButtonBar::TabsAtBottom)
        {
            // With bottom tabs in a 400 by 300 component, y is 275, "+" starts at x 350 and "-" at
            // 375, leaving 5 pixels between them and at the right edge.
            const auto y = orientation == juce::TabbedButtonBar::TabsAtTop ? 5 : getHeight() - 25;
            addButton.setBounds (getWidth() - 50, y, 20, 20);
            removeButton.setBounds (getWidth() - 25, y, 20, 20);
            return;
        }

        // Side tabs stack the buttons at the lower end: at height 300, "+" sits at y 250 and "-"
        // at 275.
        const auto x = orientation == juce::TabbedButtonBar::TabsAtLeft ? 5 : getWidth() - 25;
        addButton.setBounds (x, getHeight() - 50, 20, 20);
        removeButton.setBounds (x, getHeight() - 25, 20, 20);
    }

protected:
    virtual void createTabContent (TabDescription&) {}
    virtual void tabAdded (Editor*) {}
    virtual void tabRemoved (Editor*) {}
    virtual void getTabName (int index, juce::String& name) { name = "Tab " + juce::String (index + 1); }
    virtual void currentTabChanged (int, const juce::String&) {}

private:
    static constexpr const char* deleteAtRemovalKey = "deleteAtTabRemoval";

    juce::TextButton addButton { "+" };
    juce::TextButton removeButton { "-" };
    juce::TabbedComponent tabs;

    void buttonClicked (juce::Button* button) override
    {
        if (button == &removeButton)
        {
            removeCurrentTab (true);
            return;
        }

        addNewTab();
        tabs.setCurrentTabIndex (getNumTabs() - 1, true);
    }

    // JUCE delivers change messages later and may merge several into one, so the bar's present
    // state is read here; the index is -1 when no tab is current.
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        auto& bar = tabs.getTabbedButtonBar();
        currentTabChanged (bar.getCurrentTabIndex(), bar.getCurrentTabName());
    }
};

} // namespace vice
