/*
 * Puts a skin element into a desktop window of its own and checks how it moves between windowed
 * and full-screen modes, saves its state and is removed. The fixture writes a small skin to a
 * temporary folder, loads it through the LayoutManager over a main window and keeps the element
 * with the id output. Its bounds live in three places: the component, describedStyle, which a
 * layout pass rewrites, and windowedBoundsText, which keeps the windowed place while the element
 * covers a screen. The manager is a singleton, so the fixture deletes it after each test.
 */
#include "maquillage/layout/DesktopMonitors.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "maquillage/layout/LayoutManager.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/X11StateRequests.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace DesktopWindowsTest
{

// The tests count on these numbers: output starts at 100, 120 with 320 by 240, and picture takes
// half of that, 160 by 120. The panel is there to be removed as the layout parent of a window.
const char* const skinText = R"(<?xml version="1.0" encoding="UTF-8"?>
<application>
  <head>
    <style>
      <output isOnDesktop="1" x="100" y="120" width="320" height="240"/>
      <fill width="100%" height="100%"/>
      <half width="50%" height="50%"/>
      <small width="10" height="10"/>
    </style>
  </head>
  <body>
    <block id="panel" class="fill">
      <block id="output" class="output">
        <block id="picture" class="half"/>
      </block>
    </block>
    <block id="other" class="small"/>
  </body>
</application>
)";

/** A skin with one element in a window of its own, over a main window on the screen. */
class DesktopWindows : public ::testing::Test
{
protected:
    // The skin file must exist before loadApplication reads it through source. A failed load is
    // reported by EXPECT, which does not stop the constructor, so output can still be null when a
    // test starts.
    DesktopWindows()
    {
        folder.getChildFile ("application.xml").replaceWithText (skinText);
        mainWindow.setBounds (0, 0, 800, 600);
        mainWindow.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        mainWindow.setVisible (true);
        manager().initialise (&mainWindow);
        EXPECT_EQ (manager().loadApplication (&source, true, true, true), LayoutManager::loaded);
        output = manager().findComponent ("output");
    }

    // Runs before the members are destroyed, so the manager goes while the main window and the
    // source it was given still exist.
    ~DesktopWindows() override
    {
        LayoutManager::deleteInstance();
        folder.deleteRecursively();
    }

    static LayoutManager& manager() { return LayoutManager::getInstance(); }

    // Gives 0 for a component without a peer. Ask again after a mode change instead of keeping the
    // number, since a component put on the desktop anew has another native window.
    static unsigned long windowOf (juce::Component& c)
    {
        auto* peer = c.getPeer();
        return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
    }

    static juce::Rectangle<int> screenArea()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    }

    juce::File folder = test_support::createUniqueTempFolder ("desktop-windows-");
    SkinSourceFile source { folder.getFullPathName(), -1 };
    juce::Component mainWindow;
    // Belongs to the layout, so it dangles once the element is removed; a test that does so must
    // look it up again by id.
    LayoutComponent* output = nullptr;
};

TEST_F (DesktopWindows, TheLayoutPutsTheElementInAWindowOfItsOwn)
{
    ASSERT_NE (output, nullptr);
    ASSERT_TRUE (output->isOnDesktop());
    EXPECT_EQ (output->getPeer()->getStyleFlags() & LayoutComponent::defaultDesktopFlags, LayoutComponent::defaultDesktopFlags);
    EXPECT_EQ (output->getBounds(), juce::Rectangle<int> (100, 120, 320, 240));
    EXPECT_EQ (manager().getDesktopComponents().size(), 1);

    // Its children are laid out in the window, and passes keep visiting it.
    EXPECT_EQ (manager().findComponent ("picture")->getBounds(), juce::Rectangle<int> (0, 0, 160, 120));
    output->setSize (400, 200);
    EXPECT_EQ (manager().findComponent ("picture")->getBounds(), juce::Rectangle<int> (0, 0, 200, 100));

    // The window keeps the size it was given at the next pass.
    manager().updateWholeLayout (1, false);
    // The skin still says 320 by 240, so a pass that went by it would undo the resize.
    EXPECT_EQ (output->getBounds(), juce::Rectangle<int> (100, 120, 400, 200));

    // Mode 1 again changes nothing; forced, it takes the new window flags.
    auto* peer = output->getPeer();
    output->setOnDesktop (1, false);
    // The same peer pointer shows that the window was not closed and opened again.
    EXPECT_EQ (output->getPeer(), peer);

    const auto flags = juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable;
    output->setDesktopFlags (readStyleValue<LayoutInt> (juce::String (flags)).value());
    // The new flags replace the default set instead of being added to it, which is why the taskbar
    // flag is gone in the next check.
    EXPECT_EQ (output->getPeer()->getStyleFlags() & flags, flags);
    EXPECT_EQ (output->getPeer()->getStyleFlags() & juce::ComponentPeer::windowAppearsOnTaskbar, 0);
}

TEST_F (DesktopWindows, FullScreenAsksTheWindowManagerAndKeepsTheWindowedBounds)
{
    test_support::X11StateRequests windowManager;
    ASSERT_TRUE (windowManager.isOpen());
    const auto windowed = output->getBounds();

    output->setOnDesktop (2, false);
    EXPECT_EQ (output->getBounds(), screenArea());
    EXPECT_TRUE (output->isAlwaysOnTop());
    // windowOf is called after the mode change, so the request is looked for on the window the
    // element has now.
    EXPECT_TRUE (windowManager.waitForRequest (windowOf (*output), "_NET_WM_STATE_FULLSCREEN", true, 30000));
    EXPECT_EQ (parseWindowedBounds (output->windowedBoundsText), windowed);

    // A pass leaves the full-screen window where it is and writes its place into the style.
    manager().updateWholeLayout (2, false);
    EXPECT_EQ (output->getBounds(), screenArea());
    EXPECT_EQ (output->describedStyle.width.getValue(), screenArea().getWidth());

    // Another full-screen mode keeps the windowed bounds of before.
    output->setOnDesktop (7, false);
    // The element covers the screen when mode 7 is set, so saving its bounds again at that point
    // would replace 100 120 320 240 with the screen's area.
    EXPECT_EQ (parseWindowedBounds (output->windowedBoundsText), windowed);

    output->setOnDesktop (1, false);
    EXPECT_TRUE (windowManager.waitForRequest (windowOf (*output), "_NET_WM_STATE_FULLSCREEN", false, 30000));
    EXPECT_EQ (output->getBounds(), windowed);
    EXPECT_FALSE (output->isAlwaysOnTop());

    // The pass in mode 2 left the screen's size in describedStyle. If the return to mode 1 did not
    // put the windowed values back, this pass would enlarge the window again.
    manager().updateWholeLayout (3, false);
    EXPECT_EQ (output->getBounds(), windowed) << "back in its window, the next pass keeps it there";
}

TEST_F (DesktopWindows, OtherMonitorModesOnASingleMonitor)
{
    ASSERT_EQ (getMonitorAreas().size(), 1);

    // Mode 3 needs another monitor: refused, the window stays as it was.
    output->setOnDesktop (3, false);
    EXPECT_EQ (output->describedStyle.isOnDesktop.getValue(), 1);
    EXPECT_EQ (output->getBounds(), juce::Rectangle<int> (100, 120, 320, 240));

    // Mode 4 takes the only monitor, behind the main window.
    output->setOnDesktop (4, false);
    EXPECT_EQ (output->describedStyle.isOnDesktop.getValue(), 4);
    EXPECT_EQ (output->getBounds(), screenArea());

    // From another thread the change waits for the message thread.
    std::thread script ([this] { output->setOnDesktop (1, false); });
    // After the join the call has returned, so the 4 below is no matter of timing: the change
    // waits until runPostedMessages handles it.
    script.join();
    EXPECT_EQ (output->describedStyle.isOnDesktop.getValue(), 4);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (output->getBounds(), juce::Rectangle<int> (100, 120, 320, 240));
}

TEST_F (DesktopWindows, MonitorsOtherThanThePointsAreOffered)
{
    // Three monitors side by side: the main window's centre on the second.
    using Area = juce::Rectangle<int>;
    const juce::Array<Area> areas { Area (0, 0, 800, 600), Area (800, 0, 1024, 768), Area (1824, 0, 640, 480) };
    // The results are monitor numbers counted from 1, not array indexes. The point 1200, 300 lies
    // in the second area, which spans x from 800 to 1823, so 1 and 3 remain; 5000 lies in none, so
    // nothing is left out.
    EXPECT_EQ (findMonitorsWithout (areas, { 1200, 300 }), juce::Array<int> ({ 1, 3 }));
    EXPECT_EQ (findMonitorsWithout (areas, { 5000, 300 }), juce::Array<int> ({ 1, 2, 3 }));
    const juce::Array<juce::Rectangle<int>> one { juce::Rectangle<int> (0, 0, 800, 600) };
    EXPECT_TRUE (findMonitorsWithout (one, { 10, 10 }).isEmpty());

    struct Row { const char* text; juce::Rectangle<int> bounds; };
    // Commas, semicolons, tabs and line ends separate numbers as spaces do, and missing numbers
    // become 0. In the last row the first number is held at 1000000, and x reads as 0 but keeps
    // its place, so 7 is still the height.
    const Row rows[] = {
        { "10 20 300 400", { 10, 20, 300, 400 } },
        { "10,20;300\t400\r\n", { 10, 20, 300, 400 } },
        { "10 20", { 10, 20, 0, 0 } },
        { "", {} },
        { "99999999999999999999 -5 x 7", { 1000000, -5, 0, 7 } },
    };

    for (const auto& row : rows)
        EXPECT_EQ (parseWindowedBounds (row.text), row.bounds) << row.text;
}

TEST_F (DesktopWindows, PersistentStatesSaveAndRestoreTheWindowedBounds)
{
    output->setOnDesktop (2, false);
    const auto saved = output->getPersistentState();
    ASSERT_TRUE (saved.isNotEmpty());
    const auto xml = juce::parseXML (saved);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "output");

    LayoutComponentStyle style;
    LayoutComponent restored (nullptr, &style, nullptr, true);
    restored.setPersistentState (xml.get());
    EXPECT_EQ (restored.describedStyle.isOnDesktop.getValue(), 2);
    EXPECT_EQ (restored.describedStyle.x.getValue(), 100);
    EXPECT_EQ (restored.describedStyle.width.getValue(), 320) << "the windowed size, not the full screen";
    EXPECT_EQ (restored.windowedBoundsText, "100 120 320 240");

    struct Row { const char* state; int expectedMode; };
    // The rows share one component, which enters the loop in mode 2, so a row can depend on the
    // one before. With a width of 0 the saved mode 1 is not taken over; in the last row, which has
    // a size, it is.
    const Row rows[] = {
        { R"(<s><VALUE name="displayedStyle.width" val="0"/><VALUE name="displayedStyle.height" val="50"/>
               <VALUE name="describedStyle.isOnDesktop" val="1"/></s>)", 2 },
        { R"(<s><VALUE name="displayedStyle.width" val="50"/><VALUE name="displayedStyle.height" val="50"/>
               <VALUE name="describedStyle.isOnDesktop" val="4"/></s>)", 2 },
        { R"(<s><VALUE name="displayedStyle.width" val="99999999999999999999999"/><VALUE name="displayedStyle.height" val="5"/>
               <VALUE name="displayedStyle.xPosition" val="-99999999999999999999"/><VALUE name="describedStyle.isOnDesktop" val="1"/></s>)", 1 },
    };

    for (const auto& row : rows)
    {
        restored.setPersistentState (juce::parseXML (juce::String (row.state)).get());
        EXPECT_EQ (restored.describedStyle.isOnDesktop.getValue(), row.expectedMode) << row.state;
    }

    // Left by the last row: width and x are held at 1000000 and -1000000, and y, which that state
    // lacks, becomes 0.
    EXPECT_EQ (restored.windowedBoundsText, "-1000000 0 1000000 5");
    restored.setPersistentState (nullptr);

    // Without a height there is nothing to save; an id that is no XML name still saves.
    EXPECT_TRUE (restored.getPersistentState().isEmpty());
    restored.windowedBoundsText = {};
    restored.setOnDesktop (1, true);
    restored.setName ("1 window <&>");
    restored.setBounds (10, 10, 50, 60);
    EXPECT_NE (juce::parseXML (restored.getPersistentState()), nullptr);
    restored.setOnDesktop (0, false);
    EXPECT_FALSE (restored.isOnDesktop());
}

TEST_F (DesktopWindows, WindowsGoWithTheirLayoutParentOnce)
{
    auto* picture = manager().findComponent ("picture");
    // A SafePointer turns null when its component is deleted, so the end of picture, two levels
    // below the removed panel, can be seen without touching freed memory.
    juce::Component::SafePointer<juce::Component> watched (picture);

    manager().removeChild ("panel", 0);
    EXPECT_EQ (watched, nullptr);
    EXPECT_EQ (manager().getDesktopComponents().size(), 0);
    EXPECT_EQ (manager().findComponent ("output"), nullptr);

    // A window removed by itself is deleted once too, and a reload starts without it.
    ASSERT_FALSE (manager().reload (true, true, true));
    ASSERT_EQ (manager().getDesktopComponents().size(), 1);
    manager().removeChild ("output", 0);
    EXPECT_EQ (manager().getDesktopComponents().size(), 0);
    ASSERT_FALSE (manager().reload (true, true, true));
    EXPECT_EQ (manager().getDesktopComponents().size(), 1);
}

} // namespace DesktopWindowsTest
