// Compiled outside the unity batches (see platform/CMakeLists.txt): Xlib's macros stay in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/x11/X11FullScreen.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace x11_full_screen
{

// The request's action goes out as data.l[0] and the sender kind as data.l[3], both as EWMH
// defines them for _NET_WM_STATE messages.
constexpr long removeState = 0;
constexpr long addState = 1;
constexpr long sourceIsApplication = 1;

void requestFromWindowManager (::Display* display, ::Window window, Atom state, Atom fullScreen, bool shouldBeFullScreen)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = shouldBeFullScreen ? addState : removeState;
    event.xclient.data.l[1] = (long) fullScreen;
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = sourceIsApplication;

    // The event names our window but goes to the root: the substructure masks deliver it to the
    // window manager, which then changes the state itself.
    XSendEvent (display, DefaultRootWindow (display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void writeOwnState (::Display* display, ::Window window, Atom state, Atom fullScreen, bool shouldBeFullScreen)
{
    // Read, change, write back: other states already in the property must survive, since the write
    // below replaces the whole list.
    juce::Array<Atom> atoms;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;

    if (XGetWindowProperty (display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &remaining, &data) == Success
        && data != nullptr)
    {
        // With format 32 Xlib hands back an array of longs, the size of Atom, so the cast holds.
        // An absent property or one of another type leaves the list empty.
        if (type == XA_ATOM && format == 32)
            atoms.addArray (reinterpret_cast<const Atom*> (data), (int) count);

        // Xlib allocated the buffer, so it is freed whatever type was found.
        XFree (data);
    }

    // Removing before adding keeps the atom from appearing twice when full screen is requested
    // again.
    atoms.removeAllInstancesOf (fullScreen);

    if (shouldBeFullScreen)
        atoms.add (fullScreen);

    XChangeProperty (display, window, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (atoms.getRawDataPointer()),
                     atoms.size());
}

} // namespace x11_full_screen

namespace platform
{

bool setX11FullScreenState (unsigned long window, bool fullScreen)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr || window == 0)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    const auto state = XInternAtom (display, "_NET_WM_STATE", False);
    const auto fullScreenAtom = XInternAtom (display, "_NET_WM_STATE_FULLSCREEN", False);

    XWindowAttributes attributes {};

    if (XGetWindowAttributes (display, (::Window) window, &attributes) == 0)
        return false;

    // Only IsUnmapped takes the property path; a mapped window under an unmapped ancestor
    // (IsUnviewable) still goes through the window manager.
    if (attributes.map_state == IsUnmapped)
        x11_full_screen::writeOwnState (display, (::Window) window, state, fullScreenAtom, fullScreen);
    else
        x11_full_screen::requestFromWindowManager (display, (::Window) window, state, fullScreenAtom, fullScreen);

    // Xlib buffers requests, so without the flush this one could wait for a later call.
    XFlush (display);
    // True means the request was sent, not that the window manager has carried it out.
    return true;
}

} // namespace platform
