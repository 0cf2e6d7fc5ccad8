#pragma once

namespace platform
{

/** Asks the window manager to show a top-level window over the whole of its monitor, without
    decorations, or to stop doing so: the EWMH state _NET_WM_STATE_FULLSCREEN. A mapped window's
    request goes to the root window as a client message; an unmapped window gets the state in its
    own property, which the window manager reads when it maps the window.

    window is an X window id on JUCE's connection (ComponentPeer::getNativeHandle() on Linux).
    Returns false when there is no display or no window. Message thread only. */
bool setX11FullScreenState (unsigned long window, bool fullScreen);

} // namespace platform
