/*
 * Picks _NET_WM_STATE client messages out of the events that reach the root window. The object
 * must exist before the code under test sends its request; from then on events queue up until
 * waitForRequest reads them.
 */
#include "tests/support/X11StateRequests.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace test_support
{

X11StateRequests::X11StateRequests() : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        return;

    // Requests sent with the substructure masks reach every client that selected either one.
    XSelectInput (display, DefaultRootWindow (display), SubstructureNotifyMask);
    // The server has applied the selection when this returns, so later requests from other
    // connections are seen.
    XSync (display, False);
}

X11StateRequests::~X11StateRequests()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

bool X11StateRequests::waitForRequest (unsigned long window, const char* stateName, bool add, int timeoutMs)
{
    if (display == nullptr)
        return false;

    const auto stateAtom = XInternAtom (display, "_NET_WM_STATE", False);
    const auto wanted = XInternAtom (display, stateName, False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    while (std::chrono::steady_clock::now() < deadline)
    {
        XSync (display, False);

        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);

            // data.l[0] is the action, 1 meaning add; l[1] and l[2] name up to two states changed
            // together, such as both maximised directions.
            if (event.type == ClientMessage && event.xclient.message_type == stateAtom && event.xclient.window == window
                && (event.xclient.data.l[0] == 1) == add
                && ((Atom) event.xclient.data.l[1] == wanted || (Atom) event.xclient.data.l[2] == wanted))
                return true;
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    return false;
}

} // namespace test_support
