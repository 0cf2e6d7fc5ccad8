// Compiled outside the unity batches (see platform/CMakeLists.txt): Xlib's macros stay in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/x11/X11ChildWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace x11_child_window
{

/** Collects the server's errors for the requests made while it lives, on one display.
    Xlib's error handler is process-wide; errors of other displays or of earlier requests go on to
    the handler that was installed before. Traps never nest: each covers one call below. */
class ErrorTrap
{
public:
    explicit ErrorTrap (::Display* d)
        : display (d), firstSerial (NextRequest (d)), previousHandler (XSetErrorHandler (handleError))
    {
        jassert (active == nullptr);
        active = this;
    }

    ~ErrorTrap()
    {
        active = nullptr;
        XSetErrorHandler (previousHandler);
    }

    /** Waits until the server has handled every request so far; returns whether none failed. */
    bool sync()
    {
        XSync (display, False);
        return errorCode == Success;
    }

    /** The resource named by the first error, 0 when there was none. */
    XID getFailedResource() const noexcept { return failedResource; }

private:
    static int handleError (::Display* d, XErrorEvent* event)
    {
        auto* trap = active;

        if (trap == nullptr)
            return 0;

        if (trap->display != d || event->serial < trap->firstSerial)
            return trap->previousHandler != nullptr ? trap->previousHandler (d, event) : 0;

        if (trap->errorCode == Success)
        {
            trap->errorCode = event->error_code;
            trap->failedResource = event->resourceid;
        }

        return 0;
    }

    inline static ErrorTrap* active = nullptr;

    ::Display* display;
    unsigned long firstSerial;
    XErrorHandler previousHandler;
    int errorCode = Success;
    XID failedResource = 0;
};

/** JUCE's connection; none once JUCE has closed it (its windows, and so ours, are gone then). */
::Display* getDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

} // namespace x11_child_window

namespace platform
{

X11ChildWindow::X11ChildWindow (WindowId parent)
{
    auto* display = x11_child_window::getDisplay();

    if (display == nullptr || parent == 0)
        return;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    x11_child_window::ErrorTrap trap (display);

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
    auto* display = x11_child_window::getDisplay();

    if (window == 0 || display == nullptr)
        return;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    x11_child_window::ErrorTrap trap (display);
    XDestroyWindow (display, window);
    trap.sync();   // a window already gone with its parent fails quietly
}

bool X11ChildWindow::setBounds (int x, int y, int width, int height)
{
    const Geometry geometry { x, y, std::max (1, width), std::max (1, height) };
    auto* display = x11_child_window::getDisplay();

    if (window == 0 || display == nullptr)
        return false;

    // Callers re-apply unchanged bounds often; that costs no round trip.
    if (geometry == lastGeometry)
        return true;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    x11_child_window::ErrorTrap trap (display);
    XMoveResizeWindow (display, window, geometry.x, geometry.y, (unsigned int) geometry.width, (unsigned int) geometry.height);
    const auto succeeded = trap.sync();

    if (succeeded)
        lastGeometry = geometry;

    return finishCall (succeeded, trap.getFailedResource());
}

bool X11ChildWindow::setMapped (bool shouldBeMapped)
{
    auto* display = x11_child_window::getDisplay();

    if (window == 0 || display == nullptr)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    x11_child_window::ErrorTrap trap (display);

    if (shouldBeMapped)
        XMapWindow (display, window);
    else
        XUnmapWindow (display, window);

    const auto succeeded = trap.sync();
    return finishCall (succeeded, trap.getFailedResource());
}

bool X11ChildWindow::reparent (WindowId newParent, int x, int y)
{
    auto* display = x11_child_window::getDisplay();

    if (window == 0 || display == nullptr)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    x11_child_window::ErrorTrap trap (display);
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
