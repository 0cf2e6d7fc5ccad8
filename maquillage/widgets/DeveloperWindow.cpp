/*
 * Hosts the developer tools as pages of one window and moves that window on and off the desktop.
 * The console's showWindow calls show(), which finds or adds the page, selects it and then changes
 * visibility. Hiding removes the native window but keeps this object and its pages. The pages do
 * not own their components; the destructor deletes those through their own singletons.
 */
#include "maquillage/widgets/DeveloperWindow.h"

#include "base/core/LazySingleton.h"
#include "maquillage/widgets/DeveloperComponents.h"
#include "maquillage/widgets/DeveloperConsole.h"

namespace maquillage
{

namespace DeveloperWindowInstance
{

core::LazySingleton<DeveloperWindow>& singleton()
{
    static core::LazySingleton<DeveloperWindow> window;
    return window;
}

bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

constexpr int styleFlags = juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasTitleBar
                           | juce::ComponentPeer::windowIsResizable | juce::ComponentPeer::windowHasMinimiseButton
                           | juce::ComponentPeer::windowHasMaximiseButton | juce::ComponentPeer::windowHasCloseButton
                           | juce::ComponentPeer::windowHasDropShadow;

} // namespace DeveloperWindowInstance

DeveloperWindow& DeveloperWindow::getInstance()
{
    return DeveloperWindowInstance::singleton().get ([] { return new DeveloperWindow(); });
}

DeveloperWindow* DeveloperWindow::getInstanceWithoutCreating()
{
    return DeveloperWindowInstance::singleton().getWithoutCreating();
}

void DeveloperWindow::deleteInstance()
{
    DeveloperWindowInstance::singleton().destroy();
}

// Without a display the toolkit cannot make a window (and crashes trying): the window then stays
// off the desktop.
DeveloperWindow::DeveloperWindow() : juce::TopLevelWindow ("DeveloperWindow", DeveloperWindowInstance::hasDisplay())
{
    setComponentID ("DeveloperWindow");
    setOpaque (true);
    setDropShadowEnabled (true);
    setUsingNativeTitleBar (true);
    // A depth of 0 hides the tab bar, so pages change only through code.
    pages.setTabBarDepth (0);
    // The false leaves ownership with the console's singleton, and making the window also makes
    // the console.
    pages.addTab ("Console", juce::Colours::lightgrey, &DeveloperConsole::getInstance(), false);
    addAndMakeVisible (pages);
    setBounds (50, 50, 500, 400);
}

DeveloperWindow::~DeveloperWindow()
{
    DeveloperWindowInstance::singleton().forget (this);
    // The pages let go of their components while these still exist; only then are the components
    // deleted.
    pages.clearTabs();
    DeveloperConsole::deleteInstance();
    DeveloperComponents::deleteInstance();
}

int DeveloperWindow::findPage (juce::Component& page) const
{
    for (int i = 0; i < pages.getNumTabs(); ++i)
        if (pages.getTabContentComponent (i) == &page)
            return i;

    return -1;
}

void DeveloperWindow::show (bool visible, juce::Component& page, const juce::String& pageName)
{
    auto index = findPage (page);

    // A page that is asked to hide but was never added is not added now: index stays -1 and the
    // current page stays selected. With only the console present, showing a second page adds it
    // and gives index 2 - 1 = 1.
    if (index < 0 && visible)
    {
        pages.addTab (pageName, juce::Colours::lightgrey, &page, false);
        index = pages.getNumTabs() - 1;
    }

    if (index >= 0)
        pages.setCurrentTabIndex (index);

    setVisible (visible);

    if (! visible)
    {
        // Without a native window the console's isShowing() is false, so it stops filling its text
        // view and marks it stale instead.
        removeFromDesktop();
        return;
    }

    // The display is looked up on each show, so a window made without one can still reach the
    // desktop later.
    if (DeveloperWindowInstance::hasDisplay())
        addToDesktop (getDesktopWindowStyleFlags());
}

void DeveloperWindow::userTriedToCloseWindow()
{
    // Going through the console also selects its page, so closing from another page leaves the
    // console current.
    DeveloperConsole::getInstance().showWindow (false);
}

void DeveloperWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void DeveloperWindow::resized()
{
    pages.setBounds (getLocalBounds());
}

// While the base constructor runs, this override is not yet in effect; setUsingNativeTitleBar and
// show() apply these flags afterwards.
int DeveloperWindow::getDesktopWindowStyleFlags() const
{
    return DeveloperWindowInstance::styleFlags;
}

} // namespace maquillage
