#pragma once

namespace platform
{

/** A bare Xlib child window on JUCE's own X connection, for a renderer to draw into inside a
    JUCE peer's window.

    The window selects no input events, so pointer presses, releases and motion over it propagate
    to the nearest ancestor that asked for them: the JUCE peer, which handles them as its own.
    It has no background, so the server never paints over what the renderer drew.

    Every call waits for the server's answer and traps its errors: a window that the server
    destroyed together with its parent makes the calls return false (and getId() 0) instead of
    reaching Xlib's fatal default error handler.

    Message thread only: the connection is the one JUCE's event loop reads. */
class X11ChildWindow
{
public:
    /** An X window id (the value of JUCE's ComponentPeer::getNativeHandle() on Linux). */
    using WindowId = unsigned long;

    /** Creates an unmapped 1 x 1 window at the parent's origin; getId() is 0 when that failed. */
    explicit X11ChildWindow (WindowId parent);

    /** Destroys the window, unless the server already did. */
    ~X11ChildWindow();

    X11ChildWindow (const X11ChildWindow&) = delete;
    X11ChildWindow& operator= (const X11ChildWindow&) = delete;

    /** The window, or 0 when there is none (never created, or destroyed with its parent). */
    WindowId getId() const noexcept { return window; }

    /** Moves and resizes the window, in physical pixels relative to its parent. X has no empty
        windows, so a width or height below 1 is made 1. Returns false when the server refused. */
    bool setBounds (int x, int y, int width, int height);

    /** Maps or unmaps the window. Returns false when the server refused. */
    bool setMapped (bool shouldBeMapped);

    /** Another connection (a renderer's) may have moved or resized the window: the next setBounds
        reaches the server even with the bounds given last. */
    void forgetGeometry() noexcept { lastGeometry = {}; }

    /** Moves the window under newParent at (x, y); 0 stands for the screen's root window, which
        detaches it. Returns false when the server refused (e.g. either window no longer exists). */
    bool reparent (WindowId newParent, int x, int y);

private:
    struct Geometry
    {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator== (const Geometry&) const = default;
    };

    /** Ends a trapped call: forgets a window the server reported as gone. */
    bool finishCall (bool succeeded, WindowId failedResource);

    WindowId window = 0;
    Geometry lastGeometry;
};

} // namespace platform
