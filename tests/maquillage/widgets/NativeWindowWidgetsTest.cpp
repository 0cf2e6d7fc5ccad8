/*
 * Tests widgets that own a native X window inside the skin's window. A layout is loaded from
 * markup, the widget creates its native window, and the tests compare what the widget reports with
 * what the X server holds. Other tests switch file drops through a named method and drag the whole
 * window by a grip. The X server works on its own time, so the hosting test runs the message loop
 * before it measures.
 */
#include "maquillage/widgets/StylableHeavyWeightWindowComponentWithDraggablePeer.h"
#include "tests/maquillage/widgets/DisplayWidgetFixture.h"
#include "tests/support/X11Probe.h"

using namespace maquillage;
using display_widget_fixture::DisplayWidgetFixture;

namespace
{

/** A renderer's side: remembers the handles it was given. */
struct RecordingChild : StylableHeavyWeightWindowComponent::ChildWindow
{
    // Handles are kept in order with their repeats, so comparing the list with a single handle
    // also proves that there was just one call.
    void nativeHandleChanged (void* handle) override { handles.add (handle); }
    juce::Array<void*> handles;
};

const char* const nativeStyle = R"(<screen width="160" height="90" xPositionning="left" yPositionning="top"/>)";

class NativeWindow : public DisplayWidgetFixture
{
protected:
    // Away from the screen's origin, a position relative to the window differs from one relative
    // to the screen, so mixing them up shows.
    NativeWindow() { window.setTopLeftPosition (50, 50); }
};

TEST_F (NativeWindow, HostsAnXChildWindowOverItsElementAndTellsItsChildren)
{
    load (nativeStyle, R"(<block id="frame" class="screen"/><native id="preview" class="screen"/>)");
    auto* preview = widget<StylableHeavyWeightWindowComponent> ("preview");
    ASSERT_NE (preview, nullptr);
    EXPECT_TRUE (preview->needsNativeProxy());

    RecordingChild renderer, other;
    // The integer form and the pointer form reach the same list. Three adds less one removal leave
    // 2, and removing null changes nothing.
    preview->addNativeHandle ((juce::pointer_sized_int) &renderer);
    preview->addChildWindow (&renderer);
    preview->addChildWindow (&other);
    preview->removeChildWindow (&renderer);
    preview->removeChildWindow (nullptr);
    EXPECT_EQ (preview->getNumChildWindows(), 2) << "one of the two adds of the renderer stays";

    // The children were added before the window existed, so they get the handle on its creation.
    // The renderer, though added twice, is told once.
    ASSERT_TRUE (preview->createNativeWindow());
    auto* handle = preview->getNativeWindowHandle();
    ASSERT_NE (handle, nullptr);
    EXPECT_EQ (renderer.handles, juce::Array<void*> ({ handle }));
    EXPECT_EQ (other.handles, juce::Array<void*> ({ handle }));

    // The X server holds the window inside the skin's window, over the element.
    test_support::runPostedMessages();
    const test_support::X11Probe probe;
    ASSERT_TRUE (probe.isOpen());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return probe.getState ((unsigned long) (juce::pointer_sized_int) handle).mapped; }, 60000));
    int x = 0, y = 0;
    // The position is read relative to the skin's window, the same frame in which the element's
    // area is computed below.
    probe.getPositionIn ((unsigned long) (juce::pointer_sized_int) handle, (unsigned long) (juce::pointer_sized_int) window.getWindowHandle(), x, y);
    const auto area = window.getLocalArea (preview, preview->getLocalBounds());
    EXPECT_EQ (juce::Point<int> (x, y), area.getPosition());
    EXPECT_EQ (probe.getState ((unsigned long) (juce::pointer_sized_int) handle).width, 160);

    // Removal by integer takes away the renderer's last entry, which was added by pointer; with
    // the other child gone too, 2 falls to 0.
    preview->removeNativeHandle ((juce::pointer_sized_int) &renderer);
    preview->removeChildWindow (&other);
    EXPECT_EQ (preview->getNumChildWindows(), 0);
}

TEST_F (NativeWindow, SwitchesFileDropsByTheMethodsArgument)
{
    load (nativeStyle, R"(<native id="preview" class="screen"/>)");
    auto* preview = widget<StylableHeavyWeightWindowComponent> ("preview");
    ASSERT_TRUE (preview->createNativeWindow());

    // Only "true", in lower case, and the empty text switch drops on. The empty text follows
    // "false", so its result can't be left over from the case before.
    const struct
    {
        const char* argument;
        bool accepts;
    } cases[] = { { "true", true }, { "false", false }, { "", true }, { "0", false }, { "yes", false }, { "TRUE", false } };

    for (const auto& c : cases)
    {
        layout().invokeMethod ("preview", "setAcceptFileDrag", c.argument, false);
        EXPECT_EQ (preview->isAcceptingFileDrag(), c.accepts) << c.argument;
    }

    // The last case left drops off, so an unknown method that wrongly used its "true" would show
    // here.
    preview->invokeMethod ("somethingElse", "true");
    EXPECT_FALSE (preview->isAcceptingFileDrag()) << "other methods are ignored";
}

TEST_F (NativeWindow, ADraggableAreaMovesTheWholeWindow)
{
    load (nativeStyle, R"(<nativeDraggable id="grip" class="screen"/>)");
    auto* grip = widget<StylableHeavyWeightWindowComponentWithDraggablePeer> ("grip");
    ASSERT_NE (grip, nullptr);
    const auto before = window.getScreenPosition();
    // The grip is pressed 20 pixels inside its corner, and later points are measured from this
    // one.
    const auto start = grip->getScreenPosition() + juce::Point<int> (20, 20);

    // Window drags follow the X pointer itself: it is moved there, and the event sent relative to
    // wherever the window is by then.
    const auto sendAt = [&] (juce::Point<int> screen, bool down)
    {
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (screen.toFloat());
        sendInWindow (screen - window.getScreenPosition(), down);
    };
    // A move with the button up comes first, so the pointer is over the grip when the press
    // arrives.
    sendAt (start, false);
    sendAt (start, true);
    sendAt (start + juce::Point<int> (10, 5), true);
    sendAt (start + juce::Point<int> (40, 25), true);
    sendAt (start + juce::Point<int> (40, 25), false);
    // The steps are not added up: offsets of (10, 5) and then (40, 25) from the start move the
    // window by (40, 25), not by (50, 30).
    EXPECT_EQ (window.getScreenPosition(), before + juce::Point<int> (40, 25));
}

} // namespace
