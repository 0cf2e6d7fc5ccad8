// Compiled outside the unity batches (see platform/CMakeLists.txt): Xlib's macros stay in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/x11/X11ChildWindow.h"
#include "platform/x11/X11ErrorTrap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>


namespace platform
{

X11ChildWindow::X11ChildWindow (WindowId parent)
{
    auto* display = platform::getJuceX11Display();

    if (display == nullptr || parent == 0)
        return;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    platform::X11ErrorTrap trap (display);

    XSetWindowAttributes attributes {};
    attributes.background_pixmap = None;   // the renderer owns every pixel
    attributes.event_mask = NoEventMask;   // pointer events propagate to the peer
    attributes.override_redirect = True;   // never managed, even while detached to the root

    const auto created = XCreateWindow (display, parent, 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                                        CopyFromParent, CWBackPixmap | CWEventMask | CWOverrideRedirect,
                                        &attributes);

    if (trap.sync())
    {
        window = created;
        lastGeometry = { 0, 0, 1, 1 };
    }
}

X11ChildWindow::~X11ChildWindow()
{
    auto* display = platform::getJuceX11Display();

    if (window == 0 || display == nullptr)
        return;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    platform::X11ErrorTrap trap (display);
    XDestroyWindow (display, window);
    trap.sync();   // a window already gone with its parent fails quietly
}

bool X11ChildWindow::setBounds (int x, int y, int width, int height)
{
    const Geometry geometry { x, y, std::max (1, width), std::max (1, height) };
    auto* display = platform::getJuceX11Display();

    if (window == 0 || display == nullptr)
        return false;

    // Callers re-apply unchanged bounds often; that costs no round trip.
    if (geometry == lastGeometry)
        return true;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    platform::X11ErrorTrap trap (display);
    XMoveResizeWindow (display, window, geometry.x, geometry.y, (unsigned int) geometry.width, (unsigned int) geometry.height);
    const auto succeeded = trap.sync();

    if (succeeded)
        lastGeometry = geometry;

    return finishCall (succeeded, trap.getFailedResource());
}

bool X11ChildWindow::setMapped (bool shouldBeMapped)
{
    auto* display = platform::getJuceX11Display();

    if (window == 0 || display == nullptr)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    platform::X11ErrorTrap trap (display);

    if (shouldBeMapped)
        XMapWindow (display, window);
    else
        XUnmapWindow (display, window);

    const auto succeeded = trap.sync();
    return finishCall (succeeded, trap.getFailedResource());
}

bool X11ChildWindow::reparent (WindowId newParent, int x, int y)
{
    auto* display = platform::getJuceX11Display();

    if (window == 0 || display == nullptr)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    platform::X11ErrorTrap trap (display);
    XReparentWindow (display, window, newParent != 0 ? newParent : DefaultRootWindow (display), x, y);
    const auto succeeded = trap.sync();

    if (succeeded)
        lastGeometry = { x, y, lastGeometry.width, lastGeometry.height };

    return finishCall (succeeded, trap.getFailedResource());
}

bool X11ChildWindow::finishCall (bool succeeded, WindowId failedResource)
{
    // Destroying a parent destroys its children: the id is dead and must not be destroyed again.
    if (! succeeded && failedResource == window)
        window = 0;

    return succeeded;
}

} // namespace platform
