/*
 * Opens a second X client with one small mapped window and moves the server's keyboard focus to
 * it. Without a connection no window is made, so isOpen and takeKeyboardFocus both report false.
 */
#include "tests/support/X11OtherApplication.h"

#include "tests/support/X11Probe.h"

#include <X11/Xlib.h>

namespace test_support
{

X11OtherApplication::X11OtherApplication() : display (x11_probe::openDisplayPatiently())
{
    if (display == nullptr)
        return;

    const auto root = DefaultRootWindow (display);
    window = XCreateSimpleWindow (display, root, 600, 100, 200, 150, 0, 0, 0);
    XSelectInput (display, window, KeyPressMask | KeyReleaseMask | FocusChangeMask);
    XMapRaised (display, window);
    XSync (display, False);
}

X11OtherApplication::~X11OtherApplication()
{
    if (display == nullptr)
        return;
    if (window != 0)
        XDestroyWindow (display, window);
    XCloseDisplay (display);
}

bool X11OtherApplication::takeKeyboardFocus()
{
    if (window == 0)
        return false;

    XSetInputFocus (display, window, RevertToParent, CurrentTime);
    XSync (display, False);
    Window focused = 0;
    int revert = 0;
    // XSetInputFocus returns no verdict, so the focus is read back from the server: true means
    // this window really holds it.
    XGetInputFocus (display, &focused, &revert);
    return focused == window;
}

} // namespace test_support
