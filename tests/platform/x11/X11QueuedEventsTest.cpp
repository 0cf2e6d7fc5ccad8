// Google Test first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include "platform/x11/X11QueuedEvents.h"
#include "platform/x11/X11ErrorTrap.h"
#include "tests/support/MessageLoop.h"

namespace x11_queued_events_test
{

/** Runs a program to its end without running the message loop, so that what it makes the server
    send waits on JUCE's connection unread. */
bool runAlone (const juce::StringArray& command)
{
    juce::ChildProcess process;
    return process.start (command) && process.waitForProcessToFinish (30000) && process.getExitCode() == 0;
}

/** A focused window on the desktop that counts the keys it is sent. */
struct CountingWindow : juce::Component
{
    CountingWindow()
    {
        setWantsKeyboardFocus (true);
        setBounds (100, 100, 300, 200);
        addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        setVisible (true);
    }

    ~CountingWindow() override { removeFromDesktop(); }

    bool keyPressed (const juce::KeyPress&) override
    {
        ++presses;
        return true;
    }

    bool takeFocus()
    {
        grabKeyboardFocus();
        const auto id = juce::String ((juce::pointer_sized_uint) getPeer()->getNativeHandle());
        return runAlone ({ "/usr/bin/xdotool", "windowfocus", "--sync", id })
            && test_support::runMessageLoopUntil ([this] { return hasKeyboardFocus (true); }, 30000);
    }

    int presses = 0;
};

/** Whether the connection's queue holds events already read from the server, for up to the time. */
bool waitForQueuedEvents (::Display* display, int timeoutMs)
{
    for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs; juce::Time::getMillisecondCounter() < end;)
    {
        {
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            // A round trip, as any request that waits for its reply makes: Xlib reads every event
            // the server sent before the reply into its queue, and the socket goes quiet.
            XSync (display, False);

            if (XEventsQueued (display, QueuedAlready) > 0)
                return true;
        }

        juce::Thread::sleep (20);
    }

    return false;
}

class X11QueuedEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! juce::File ("/usr/bin/xdotool").existsAsFile())
            GTEST_SKIP() << "xdotool is needed";

        ASSERT_NE (platform::getJuceX11Display(), nullptr);
        ASSERT_TRUE (window.takeFocus());
    }

    platform::X11QueuedEvents watch;
    CountingWindow window;
};

// A key typed while another call on the connection waited for its reply was read into Xlib's
// queue by that call: nothing more comes on the socket, so only the watch gets it handled. Without
// it, a performer's tap would wait for whatever the server sends next (the next key, a pointer move).
TEST_F (X11QueuedEventsTest, AKeyReadIntoTheQueueByAnotherCallIsHandledWithoutAnotherEvent)
{
    ASSERT_TRUE (test_support::runPostedMessages());

    for (int tap = 1; tap <= 3; ++tap)
    {
        ASSERT_TRUE (runAlone ({ "/usr/bin/xdotool", "key", "minus" }));
        ASSERT_TRUE (waitForQueuedEvents (platform::getJuceX11Display(), 30000)) << "the key never reached the connection";
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return window.presses == tap; }, 30000)) << "tap " << tap;
    }

    EXPECT_EQ (window.presses, 3);
}

} // namespace x11_queued_events_test
