// Compiled outside the unity batches (see platform/CMakeLists.txt): Xlib's macros stay in this file.
#include "platform/x11/X11ErrorTrap.h"
#include "platform/x11/X11WindowOperations.h"

#include <algorithm>

namespace platform
{

namespace x11_window_operations
{
/** Runs the requests under JUCE's X lock and an error trap; false without a display or window,
    or when the server reported an error. */
template <typename Requests>
bool trapped (unsigned long window, Requests&& requests)
{
    // Fetched anew on each call, because JUCE may have closed its connection since the last one.
    auto* display = getJuceX11Display();
    if (display == nullptr || window == 0)
        return false;
    // The lock is declared before the trap, so it is released after the trap has put the previous
    // error handler back.
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    X11ErrorTrap trap (display);
    const bool answered = requests (display, (::Window) window);
    // sync() stands first so that it runs even when the request gave no answer; errors of requests
    // without a reply only arrive through it.
    return trap.sync() && answered;
}
} // namespace x11_window_operations

juce::Rectangle<int> X11WindowOperations::getBoundsInParent (unsigned long window)
{
    XWindowAttributes attributes {};
    const bool read = x11_window_operations::trapped (window, [&attributes] (::Display* display, ::Window id) {
        return XGetWindowAttributes (display, id, &attributes) != 0;
    });
    // The attributes count only after a successful read; a failed one gives the empty rectangle.
    return read ? juce::Rectangle<int> (attributes.x, attributes.y, attributes.width, attributes.height) : juce::Rectangle<int>();
}

bool X11WindowOperations::isViewable (unsigned long window)
{
    XWindowAttributes attributes {};
    const bool read = x11_window_operations::trapped (window, [&attributes] (::Display* display, ::Window id) {
        return XGetWindowAttributes (display, id, &attributes) != 0;
    });
    // IsViewable excludes IsUnviewable, the state of a mapped window with an unmapped ancestor.
    return read && attributes.map_state == IsViewable;
}

bool X11WindowOperations::setBoundsInParent (unsigned long window, juce::Rectangle<int> bounds)
{
    return x11_window_operations::trapped (window, [bounds] (::Display* display, ::Window id) {
        // The clamp comes before the cast: a width of -5 becomes 1 instead of a huge unsigned
        // number.
        XMoveResizeWindow (display, id, bounds.getX(), bounds.getY(), (unsigned int) std::max (1, bounds.getWidth()),
                           (unsigned int) std::max (1, bounds.getHeight()));
        // Moving has no reply to judge by, so the trap alone decides the result.
        return true;
    });
}

bool X11WindowOperations::show (unsigned long window, bool shouldBeShown)
{
    // Success means the server accepted the request. A window manager may intercept the mapping of
    // a top-level window, so it need not be viewable yet.
    return x11_window_operations::trapped (window, [shouldBeShown] (::Display* display, ::Window id) {
        if (shouldBeShown)
            XMapWindow (display, id);
        else
            XUnmapWindow (display, id);
        return true;
    });
}

} // namespace platform
