/*
 * Answers questions about windows with synchronous queries over its own connection, so an answer
 * is the server's state at that moment. openDisplayPatiently makes that connection and also serves
 * the other application's window and the selection owner. The queries need an open connection, so
 * isOpen is to be checked first.
 */
#include "tests/support/X11Probe.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace test_support
{

// A busy Xvfb can refuse a connection while many test processes start at once: try again briefly.
namespace x11_probe
{
Display* openDisplayPatiently()
{
    // 50 attempts 100 ms apart give up after about five seconds.
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        if (auto* opened = XOpenDisplay (nullptr))
            return opened;

        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }

    return nullptr;
}
} // namespace x11_probe

X11Probe::X11Probe() : display (x11_probe::openDisplayPatiently())
{
}

X11Probe::~X11Probe()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

X11Probe::WindowState X11Probe::getState (unsigned long window) const
{
    WindowState state;

    XWindowAttributes attributes {};
    XGetWindowAttributes (display, window, &attributes);
    state.x = attributes.x;
    state.y = attributes.y;
    state.width = attributes.width;
    state.height = attributes.height;
    // A mapped window under an unmapped ancestor is IsUnviewable and still counts as mapped.
    state.mapped = attributes.map_state != IsUnmapped;

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;

    if (XQueryTree (display, window, &root, &parent, &children, &numChildren) != 0)
    {
        state.parent = parent;

        if (children != nullptr)
            XFree (children);
    }

    return state;
}

unsigned long X11Probe::getRootWindow() const
{
    return DefaultRootWindow (display);
}

void X11Probe::getPositionIn (unsigned long window, unsigned long other, int& x, int& y) const
{
    Window child = 0;
    XTranslateCoordinates (display, window, other, 0, 0, &x, &y, &child);
}

unsigned long X11Probe::getDeepestWindowAt (int screenX, int screenY) const
{
    const auto root = DefaultRootWindow (display);
    Window current = root;

    for (;;)
    {
        Window child = 0;
        int x = 0, y = 0;

        // The point is translated from the root each time, so the screen coordinates stay valid at
        // every depth. The child returned is the mapped child of current that contains the point,
        // and 0 ends the descent. With a frame holding an editor, the walk goes root, frame,
        // editor.
        if (! XTranslateCoordinates (display, root, current, screenX, screenY, &x, &y, &child) || child == 0)
            return current;

        current = child;
    }
}

} // namespace test_support
