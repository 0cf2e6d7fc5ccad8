// Compiled outside the unity batches (see platform/CMakeLists.txt): Xlib's macros stay in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/x11/X11QueuedEvents.h"
#include "platform/x11/X11ErrorTrap.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{

namespace x11_queued_events
{
/** Often enough that a waiting key is handled well within what a performer can tell. */
constexpr int checkIntervalMs = 4;
/** A wake-up still on its way is not sent again before this. */
constexpr juce::uint32 wakeRetryMs = 100;
} // namespace x11_queued_events

X11QueuedEvents::X11QueuedEvents()
{
    // The toolkit opens its connection with its first window; this may come before it.
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return;

    {
        const juce::XWindowSystemUtilities::ScopedXLock xLock;
        X11ErrorTrap trap (display);
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True;
        const auto created = XCreateWindow (display, DefaultRootWindow (display), -1, -1, 1, 1, 0, 0, InputOnly,
                                            CopyFromParent, CWOverrideRedirect, &attributes);

        if (! trap.sync())
            return;

        wakeWindow = created;
    }

    startTimer (x11_queued_events::checkIntervalMs);
}

X11QueuedEvents::~X11QueuedEvents()
{
    stopTimer();

    if (auto* display = getJuceX11Display(); display != nullptr && wakeWindow != 0)
    {
        const juce::XWindowSystemUtilities::ScopedXLock xLock;
        X11ErrorTrap trap (display);
        XDestroyWindow (display, wakeWindow);
        trap.sync();
    }
}

void X11QueuedEvents::timerCallback()
{
    auto* display = getJuceX11Display();

    if (display == nullptr)
        return;

    const juce::XWindowSystemUtilities::ScopedXLock xLock;

    // Only what Xlib holds already: no reading from the socket, which is JUCE's to read.
    if (XEventsQueued (display, QueuedAlready) == 0)
    {
        waking = false;
        return;
    }

    const auto now = juce::Time::getMillisecondCounter();

    if (waking && now - lastWake < x11_queued_events::wakeRetryMs)
        return;

    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = wakeWindow;
    wake.xclient.format = 32;
    // No event mask: the server sends the message to the window's creator, this connection.
    XSendEvent (display, wakeWindow, False, NoEventMask, &wake);
    XFlush (display);
    waking = true;
    lastWake = now;
}

} // namespace platform
