#include "base/vice/HeavyWeightListener.h"
#include "base/vice/HeavyWeightNativeWindow.h"
#include "base/vice/HeavyWeightWindowComponent.h"
#include "base/vice/HeavyWeightWindowComponentResizeLocker.h"
#include "base/vice/HeavyWeightWindowContext.h"
#include "platform/x11/X11WindowOperations.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/X11Probe.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace heavy_weight_window_component_test
{

unsigned long toWindowId (void* handle)
{
    return (unsigned long) (juce::pointer_sized_uint) handle;
}

struct Event
{
    enum class Kind { movedOrResized, visibilityChanged };

    Kind kind;
    int listener;
    void* handle;
    juce::Rectangle<int> area;
    bool visible;
};

/** Writes every call into a log shared by several listeners, so that their order shows. */
class RecordingListener : public vice::HeavyWeightListener
{
public:
    RecordingListener (int listenerId, std::vector<Event>& eventLog) : id (listenerId), log (eventLog) {}

    void heavyWeightWindowMovedOrResized (void* handle, int x, int y, int width, int height) override
    {
        log.push_back ({ Event::Kind::movedOrResized, id, handle, { x, y, width, height }, false });

        if (onCall)
            onCall();
    }

    void heavyWeightWindowVisibilityChanged (void* handle, bool visible) override
    {
        log.push_back ({ Event::Kind::visibilityChanged, id, handle, {}, visible });
    }

    std::function<void()> onCall;

private:
    int id;
    std::vector<Event>& log;
};

class TestLocker : public vice::HeavyWeightWindowComponentResizeLocker
{
public:
    bool canResizeNow() override { return allowed.load(); }

    std::atomic<bool> allowed { true };
};

struct Press
{
    juce::Point<int> position;
    int clicks;
};

/** Records what the skin's element would: the native-window hook and the pointer presses. */
class TestComponent : public vice::HeavyWeightWindowComponent
{
public:
    TestComponent() : vice::HeavyWeightWindowComponent (false) {}

    void nativeWindowCreated (void* handle) override { createdHandles.push_back (handle); }
    void mouseDown (const juce::MouseEvent& e) override { downs.push_back ({ e.getPosition(), e.getNumberOfClicks() }); }
    void mouseUp (const juce::MouseEvent&) override { ++ups; }

    std::vector<void*> createdHandles;
    std::vector<Press> downs;
    int ups = 0;
};

/** A top-level window on the desktop holding the component inside a plain parent, so that the
    component lies at (50, 40, 200, 120) in the top-level window. */
struct TestWindow
{
    explicit TestWindow (juce::Point<int> screenPosition = { 120, 110 })
    {
        top.setBounds (screenPosition.x, screenPosition.y, 400, 300);
        top.setOpaque (true);
        middle.setBounds (20, 10, 300, 200);
        heavy.setBounds (30, 30, 200, 120);
        middle.addAndMakeVisible (heavy);
        top.addAndMakeVisible (middle);
        top.addToDesktop (0);
        top.setVisible (true);
    }

    unsigned long getPeerWindow() { return toWindowId (top.getPeer()->getNativeHandle()); }
    unsigned long getNativeWindow() { return toWindowId (heavy.getNativeWindowHandle()); }

    /** The screen point over the middle of the component. */
    juce::Point<int> getComponentMiddleOnScreen (const test_support::X11Probe& probe)
    {
        int peerX = 0, peerY = 0;
        probe.getPositionIn (getPeerWindow(), probe.getRootWindow(), peerX, peerY);
        return { peerX + 150, peerY + 100 };
    }

    /** Whether the pointer at that point hits the native window. Tests run side by side on one
        display, so another test's window may be stacked above ours: raise ours while asking. */
    bool nativeWindowIsHitAt (const test_support::X11Probe& probe, juce::Point<int> point)
    {
        return test_support::runMessageLoopUntil ([&]
        {
            top.toFront (false);
            return probe.getDeepestWindowAt (point.x, point.y) == getNativeWindow();
        });
    }

    juce::Component top, middle;
    TestComponent heavy;   // declared last: deleted before its parents
};

struct Placement
{
    unsigned long parent;
    juce::Rectangle<int> bounds;
    bool mapped;
};

void expectPlacement (const test_support::X11Probe& probe, unsigned long window, const Placement& expected)
{
    const auto state = probe.getState (window);
    EXPECT_EQ (state.parent, expected.parent);
    EXPECT_EQ (juce::Rectangle<int> (state.x, state.y, state.width, state.height), expected.bounds);
    EXPECT_EQ (state.mapped, expected.mapped);
}

class HeavyWeightWindowComponentTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (probe.isOpen()); }

    test_support::X11Probe probe;
    std::vector<Event> events;
};

TEST_F (HeavyWeightWindowComponentTest, OffTheDesktopNothingIsCreatedAndPaintFillsBlack)
{
    TestComponent heavy;
    heavy.setBounds (0, 0, 20, 10);

    EXPECT_FALSE (heavy.createNativeWindow());
    EXPECT_EQ (heavy.getNativeWindowHandle(), nullptr);
    EXPECT_EQ (heavy.createdHandles, std::vector<void*> { nullptr });

    heavy.setAcceptsFileDrag (true);
    EXPECT_FALSE (heavy.isAcceptingFileDrag());

    juce::Image image (juce::Image::ARGB, 20, 10, true);
    juce::Graphics g (image);
    heavy.paint (g);
    EXPECT_EQ (image.getPixelAt (10, 5), juce::Colour (0xff000000));
}

TEST_F (HeavyWeightWindowComponentTest, TheNativeWindowLiesOverTheComponentInsideThePeer)
{
    TestWindow window;
    ASSERT_TRUE (window.heavy.createNativeWindow());
    ASSERT_NE (window.heavy.getNativeWindowHandle(), nullptr);
    EXPECT_EQ (window.heavy.createdHandles, std::vector<void*> { window.heavy.getNativeWindowHandle() });

    const auto native = window.getNativeWindow();
    const auto peer = window.getPeerWindow();
    expectPlacement (probe, native, { peer, { 50, 40, 200, 120 }, true });

    // On screen, the middle of the component hits the native window, not the peer.
    EXPECT_TRUE (window.nativeWindowIsHitAt (probe, window.getComponentMiddleOnScreen (probe)));

    // The file-drop switch works once there is a window.
    window.heavy.setAcceptsFileDrag (true);
    EXPECT_TRUE (window.heavy.isAcceptingFileDrag());
    window.heavy.setAcceptsFileDrag (false);
    EXPECT_FALSE (window.heavy.isAcceptingFileDrag());
}

TEST_F (HeavyWeightWindowComponentTest, TheNativeWindowFollowsMovesResizesAndVisibilityUnderTheRenderLock)
{
    TestLocker locker;
    TestWindow window;
    window.heavy.setResizeLocker (&locker);
    ASSERT_TRUE (window.heavy.createNativeWindow());
    const auto peer = window.getPeerWindow();
    const auto root = probe.getRootWindow();

    struct Step
    {
        const char* what;
        std::function<void (TestWindow&)> change;
        Placement expected;
    };

    const Step steps[] = {
        { "move",               [] (TestWindow& w) { w.heavy.setTopLeftPosition (60, 35); }, { peer, { 80, 45, 200, 120 }, true } },
        { "resize",             [] (TestWindow& w) { w.heavy.setSize (150, 90); },           { peer, { 80, 45, 150, 90 }, true } },
        { "parent moves",       [] (TestWindow& w) { w.middle.setTopLeftPosition (0, 0); },  { peer, { 60, 35, 150, 90 }, true } },
        // Hidden, the window is unmapped and detached from the peer's window.
        { "hide",               [] (TestWindow& w) { w.heavy.setVisible (false); },          { root, { 0, 0, 150, 90 }, false } },
        { "show",               [] (TestWindow& w) { w.heavy.setVisible (true); },           { peer, { 60, 35, 150, 90 }, true } },
        { "parent hides",       [] (TestWindow& w) { w.middle.setVisible (false); },         { root, { 0, 0, 150, 90 }, false } },
        { "moved while hidden", [] (TestWindow& w) { w.heavy.setTopLeftPosition (5, 6); },   { root, { 5, 6, 150, 90 }, false } },
        { "parent shows",       [] (TestWindow& w) { w.middle.setVisible (true); },          { peer, { 5, 6, 150, 90 }, true } },
    };

    // The renderer draws into the window under the lock: each change is made holding it, which
    // the changed flag it raises shows.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        locker.clearChanged();
        step.change (window);
        expectPlacement (probe, window.getNativeWindow(), step.expected);
        EXPECT_TRUE (locker.hasChanged()) << "changed without the render lock";
    }
    window.heavy.setResizeLocker (nullptr);
}

/** A renderer handed the window sizes it to its parent, and a window changed behind the
    component's back may even be mapped: restored, the window lies and shows as the component
    does, a hidden one unmapped and detached, under the render lock. */
TEST_F (HeavyWeightWindowComponentTest, ARestoredWindowLiesAndShowsAsItsComponentAfterAChangeBehindItsBack)
{
    for (const bool shown : { true, false })
    {
        SCOPED_TRACE (shown ? "shown" : "hidden");
        TestLocker locker;
        TestWindow window;
        window.heavy.setResizeLocker (&locker);
        ASSERT_TRUE (window.heavy.createNativeWindow());
        window.heavy.setVisible (shown);
        const auto native = window.getNativeWindow();
        const auto peer = window.getPeerWindow();
        ASSERT_TRUE (platform::X11WindowOperations::setBoundsInParent (native, { 0, 0, 400, 300 }));
        ASSERT_TRUE (platform::X11WindowOperations::show (native, true));

        locker.clearChanged();
        window.heavy.restoreNativeWindow();
        expectPlacement (probe, native, shown ? Placement { peer, { 50, 40, 200, 120 }, true }
                                              : Placement { probe.getRootWindow(), { 0, 0, 200, 120 }, false });
        EXPECT_TRUE (locker.hasChanged()) << "restored without the render lock";
        window.heavy.setResizeLocker (nullptr);
    }
}

TEST_F (HeavyWeightWindowComponentTest, AHolderThatChangedNothingKeepsTheChangeReportedBeforeIt)
{
    // The render thread takes the lock between its passes too (a warm-up step): a change the
    // message thread reported before it stays for the next pass.
    TestLocker locker;
    locker.lock();
    locker.unlock (true);
    locker.lock();
    locker.unlock (false);
    EXPECT_TRUE (locker.hasChanged());
    locker.clearChanged();
    EXPECT_FALSE (locker.hasChanged());
}

TEST_F (HeavyWeightWindowComponentTest, ListenersHearOfMovesAndVisibilityLastAddedFirst)
{
    TestWindow window;
    RecordingListener first (1, events), second (2, events);
    window.heavy.addHeavyWeightListener (&first);
    window.heavy.addHeavyWeightListener (&second);
    window.heavy.addHeavyWeightListener (&first);   // already there
    window.heavy.addHeavyWeightListener (nullptr);
    ASSERT_TRUE (window.heavy.createNativeWindow());
    auto* handle = window.heavy.getNativeWindowHandle();

    events.clear();
    window.heavy.setTopLeftPosition (60, 35);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].listener, 2);
    EXPECT_EQ (events[1].listener, 1);

    for (const auto& e : events)
    {
        EXPECT_EQ (e.kind, Event::Kind::movedOrResized);
        EXPECT_EQ (e.handle, handle);
        EXPECT_EQ (e.area, juce::Rectangle<int> (80, 45, 200, 120));
    }

    events.clear();
    window.middle.setVisible (false);
    window.middle.setVisible (true);
    ASSERT_EQ (events.size(), 4u);
    EXPECT_EQ (events[0].kind, Event::Kind::visibilityChanged);
    EXPECT_FALSE (events[0].visible);
    EXPECT_TRUE (events[3].visible);
    EXPECT_EQ (events[3].handle, handle);

    window.heavy.removeHeavyWeightListener (&first);
    events.clear();
    window.heavy.setSize (100, 100);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].listener, 2);
}

TEST_F (HeavyWeightWindowComponentTest, AListenerMayRemoveItselfDuringACall)
{
    TestWindow window;
    RecordingListener first (1, events), second (2, events), third (3, events);

    for (auto* l : { &first, &second, &third })
        window.heavy.addHeavyWeightListener (l);

    third.onCall = [&] { window.heavy.removeHeavyWeightListener (&third); };

    window.heavy.setSize (100, 100);
    ASSERT_EQ (events.size(), 3u);
    EXPECT_EQ (events[0].listener, 3);
    EXPECT_EQ (events[1].listener, 2);
    EXPECT_EQ (events[2].listener, 1);
}

TEST_F (HeavyWeightWindowComponentTest, ARefusingLockerIsRetriedOnA200msTimer)
{
    TestWindow window;
    TestLocker locker;
    RecordingListener listener (1, events);
    window.heavy.setResizeLocker (&locker);
    window.heavy.addHeavyWeightListener (&listener);

    // Creation holds the lock around its own first placement, which takes it again.
    ASSERT_TRUE (window.heavy.createNativeWindow());
    EXPECT_TRUE (locker.hasChanged());
    EXPECT_FALSE (window.heavy.isTimerRunning());
    locker.clearChanged();

    locker.allowed = false;
    events.clear();
    window.heavy.setTopLeftPosition (60, 35);

    // Refused, the window keeps its place (the renderer may be drawing into it) and the move
    // is retried.
    expectPlacement (probe, window.getNativeWindow(), { window.getPeerWindow(), { 50, 40, 200, 120 }, true });
    EXPECT_FALSE (locker.hasChanged());
    EXPECT_TRUE (window.heavy.isTimerRunning());
    EXPECT_EQ (window.heavy.getTimerInterval(), 200);

    locker.allowed = true;
    events.clear();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! window.heavy.isTimerRunning(); }));
    expectPlacement (probe, window.getNativeWindow(), { window.getPeerWindow(), { 80, 45, 200, 120 }, true });
    EXPECT_TRUE (locker.hasChanged());
    ASSERT_FALSE (events.empty());
    EXPECT_EQ (events.back().kind, Event::Kind::movedOrResized);
    EXPECT_EQ (events.back().area, juce::Rectangle<int> (80, 45, 200, 120));

    // Every lock taken was released: the render thread can take it.
    std::atomic<bool> renderThreadLocked { false };
    std::thread renderThread ([&] { locker.lock(); locker.unlock (false); renderThreadLocked = true; });
    const auto locked = test_support::runMessageLoopUntil ([&] { return renderThreadLocked.load(); });
    EXPECT_TRUE (locked);
    locked ? renderThread.join() : renderThread.detach();

    window.heavy.removeHeavyWeightListener (&listener);
    window.heavy.setResizeLocker (nullptr);
}

TEST_F (HeavyWeightWindowComponentTest, WithoutALockerAnEmptyComponentIsNotPlacedButTheTimerRuns)
{
    TestWindow window;
    ASSERT_TRUE (window.heavy.createNativeWindow());

    window.heavy.setSize (0, 50);
    expectPlacement (probe, window.getNativeWindow(), { window.getPeerWindow(), { 50, 40, 200, 120 }, true });
    ASSERT_TRUE (window.heavy.isTimerRunning());

    // A timer of the same interval started after the component's fires after it: its second tick
    // comes after at least one retry of the component's.
    struct Ticks : juce::Timer
    {
        void timerCallback() override { ++count; }
        int count = 0;
    } marker;
    marker.startTimer (window.heavy.getTimerInterval());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return marker.count >= 2; }));

    expectPlacement (probe, window.getNativeWindow(), { window.getPeerWindow(), { 50, 40, 200, 120 }, true });
    EXPECT_TRUE (window.heavy.isTimerRunning());
}

TEST_F (HeavyWeightWindowComponentTest, TheDesktopScaleFactorScalesOnlyTheNativeWindow)
{
    struct ScopedScale
    {
        ScopedScale()  { juce::Desktop::getInstance().setGlobalScaleFactor (1.5f); }
        ~ScopedScale() { juce::Desktop::getInstance().setGlobalScaleFactor (1.0f); }
    } scale;

    TestWindow window;
    RecordingListener listener (1, events);
    window.heavy.addHeavyWeightListener (&listener);
    window.middle.setTopLeftPosition (0, 0);
    window.heavy.setBounds (10, 20, 101, 51);
    ASSERT_TRUE (window.heavy.createNativeWindow());

    expectPlacement (probe, window.getNativeWindow(), { window.getPeerWindow(), { 15, 30, 151, 76 }, true });
    ASSERT_FALSE (events.empty());
    EXPECT_EQ (events.back().area, juce::Rectangle<int> (10, 20, 101, 51));
}

TEST_F (HeavyWeightWindowComponentTest, TheNativeWindowFollowsANewPeer)
{
    struct Case
    {
        const char* what;
        std::function<void (juce::Component&)> replacePeer;
        size_t windowsMade;
    };

    const Case cases[] = {
        // JUCE tells the component before it deletes the old peer: the window is detached and survives.
        { "new style", [] (juce::Component& top) { top.addToDesktop (juce::ComponentPeer::windowIsTemporary); }, 1 },
        // Nothing is told before the old peer goes, and the server destroys the window with it:
        // a new one is made.
        { "removed and added", [] (juce::Component& top) { top.removeFromDesktop(); top.addToDesktop (0); }, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        events.clear();
        TestWindow window;
        RecordingListener listener (1, events);
        window.heavy.addHeavyWeightListener (&listener);
        ASSERT_TRUE (window.heavy.createNativeWindow());
        const auto oldPeer = window.getPeerWindow();

        c.replacePeer (window.top);
        ASSERT_NE (window.getPeerWindow(), oldPeer);

        const auto followed = test_support::runMessageLoopUntil ([&]
        {
            const auto native = window.getNativeWindow();
            return native != 0 && probe.getState (native).parent == window.getPeerWindow() && probe.getState (native).mapped;
        });
        ASSERT_TRUE (followed);
        expectPlacement (probe, window.getNativeWindow(), { window.getPeerWindow(), { 50, 40, 200, 120 }, true });

        // Whatever window now serves, the hook and the listeners were given it.
        ASSERT_EQ (window.heavy.createdHandles.size(), c.windowsMade);
        EXPECT_EQ (window.heavy.createdHandles.back(), window.heavy.getNativeWindowHandle());
        ASSERT_FALSE (events.empty());
        EXPECT_EQ (events.back().handle, window.heavy.getNativeWindowHandle());
    }
}

TEST_F (HeavyWeightWindowComponentTest, AWindowHiddenWhileItsComponentMovedShowsInTheNewTopLevelWindowAtOnce)
{
    // As the skin moves the full-screen output: the component hidden, its parent taken from one
    // top-level window into another, the component shown again. The native window shows in the
    // new window as it is shown, before any paint: not in the window it was hidden from, whether
    // that one still exists (it would cover it) or is gone.
    struct Case
    {
        const char* what;
        bool oldWindowRemains;
    };

    for (const auto& c : { Case { "old window remains", true }, Case { "old window gone", false } })
    {
        SCOPED_TRACE (c.what);
        TestWindow window;
        ASSERT_TRUE (window.heavy.createNativeWindow());
        window.heavy.setVisible (false);

        juce::Component other;
        other.setBounds (300, 200, 400, 300);
        other.setOpaque (true);
        other.addToDesktop (0);
        other.setVisible (true);
        other.addAndMakeVisible (window.middle);
        if (! c.oldWindowRemains)
            window.top.removeFromDesktop();

        window.heavy.setVisible (true);
        ASSERT_NE (window.getNativeWindow(), 0u);
        expectPlacement (probe, window.getNativeWindow(),
                         { toWindowId (other.getPeer()->getNativeHandle()), { 50, 40, 200, 120 }, true });
        other.removeChildComponent (&window.middle);
    }
}

TEST_F (HeavyWeightWindowComponentTest, OtherThreadsPlaceAndShowTheWindowThroughTheMessageThread)
{
    TestWindow window;
    vice::HeavyWeightWindowComponent::HeavyWeightWindowContext context (window.heavy);
    vice::HeavyWeightWindowComponent::HeavyWeightWindowContext::NativeWindow native (window.getPeerWindow(), context);
    const auto id = toWindowId (native.getHandle());
    ASSERT_NE (id, 0u);

    std::thread renderThread ([&] { native.setWindowPos ({ 5, 6, 70, 80 }); native.showWindow (true); });
    renderThread.join();

    const auto placed = test_support::runMessageLoopUntil ([&]
    {
        const auto state = probe.getState (id);
        return state.mapped && state.x == 5 && state.width == 70;
    });
    EXPECT_TRUE (placed);
    expectPlacement (probe, id, { window.getPeerWindow(), { 5, 6, 70, 80 }, true });
}

TEST_F (HeavyWeightWindowComponentTest, PointerPressesOverTheNativeWindowReachTheComponent)
{
    const juce::File xdotool ("/usr/bin/xdotool");

    if (! xdotool.existsAsFile())
        GTEST_SKIP() << "xdotool is not installed";

    // Away from where the other tests put their windows, which could take the clicks.
    TestWindow window ({ 1450, 720 });
    ASSERT_TRUE (window.heavy.createNativeWindow());

    const auto point = window.getComponentMiddleOnScreen (probe);
    ASSERT_TRUE (window.nativeWindowIsHitAt (probe, point));

    // The pointer comes into the window from outside it: presses where the pointer already stood
    // when the window appeared (as after an earlier run of this test) reach no component.
    juce::ChildProcess process;
    ASSERT_TRUE (process.start (juce::StringArray { xdotool.getFullPathName(),
                                                    "mousemove", juce::String (point.x - 100), juce::String (point.y - 100),
                                                    "mousemove", "--sync", juce::String (point.x), juce::String (point.y),
                                                    "click", "--repeat", "2", "--delay", "50", "1" }));

    const auto clicked = test_support::runMessageLoopUntil ([&] { return window.heavy.downs.size() >= 2 && window.heavy.ups >= 2; });
    process.waitForProcessToFinish (10000);
    ASSERT_TRUE (clicked);

    // A double click arrives as two presses and releases; JUCE counts the second as a double click.
    ASSERT_EQ (window.heavy.downs.size(), 2u);
    EXPECT_EQ (window.heavy.ups, 2);
    EXPECT_EQ (window.heavy.downs[0].position, juce::Point<int> (100, 60));
    EXPECT_EQ (window.heavy.downs[0].clicks, 1);
    EXPECT_EQ (window.heavy.downs[1].clicks, 2);
}

} // namespace heavy_weight_window_component_test
