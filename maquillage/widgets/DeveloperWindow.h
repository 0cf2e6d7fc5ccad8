#pragma once

#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** The top-level window of the skin engine's developer tools: one page per tool (the console
    first), with no tab bar shown. Closing it hides it. One per process, made on first use; its
    destructor deletes the console and the component inspector it shows. Message thread only. */
class DeveloperWindow : public juce::TopLevelWindow, private juce::DeletedAtShutdown, private LiveInstanceCount<DeveloperWindow>
{
public:
    /** The window, made (and put on the desktop) on first use. */
    static DeveloperWindow& getInstance();
    static DeveloperWindow* getInstanceWithoutCreating();
    static void deleteInstance();

    ~DeveloperWindow() override;

    /** Shows the page (a further page is added when it is not there yet) and puts the window on
        the desktop, or takes the window off. */
    void show (bool visible, juce::Component& page, const juce::String& pageName = "Console");

    juce::TabbedComponent& getPages() noexcept { return pages; }

    using LiveInstanceCount<DeveloperWindow>::getLiveInstanceCount;

    // juce::TopLevelWindow
    void userTriedToCloseWindow() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    int getDesktopWindowStyleFlags() const override;

private:
    DeveloperWindow();

    int findPage (juce::Component& page) const;

    juce::TabbedComponent pages { juce::TabbedButtonBar::TabsAtLeft };

    JUCE_DECLARE_NON_COPYABLE (DeveloperWindow)
};

} // namespace maquillage
