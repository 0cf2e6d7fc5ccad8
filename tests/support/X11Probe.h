#pragma once

struct _XDisplay;

namespace test_support
{

namespace x11_probe
{
/** A connection to the display named by DISPLAY, tried again for a few seconds: a busy Xvfb can
    refuse connections while many test processes start at once. Null when it never accepts. */
_XDisplay* openDisplayPatiently();
} // namespace x11_probe

/** Reads windows' state straight from the X server, on an X connection of its own, so that
    tests see what the server holds rather than what the code under test believes.
    The windows asked about must exist. Message thread (the test's main thread). */
class X11Probe
{
public:
    X11Probe();
    ~X11Probe();

    X11Probe (const X11Probe&) = delete;
    X11Probe& operator= (const X11Probe&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }

    struct WindowState
    {
        unsigned long parent = 0;
        int x = 0, y = 0, width = 0, height = 0;   // relative to the parent
        bool mapped = false;
    };

    WindowState getState (unsigned long window) const;

    unsigned long getRootWindow() const;

    /** The window's top-left in the coordinates of another window (e.g. an ancestor). */
    void getPositionIn (unsigned long window, unsigned long other, int& x, int& y) const;

    /** The deepest mapped window under a point of the screen: the one the pointer would hit. */
    unsigned long getDeepestWindowAt (int screenX, int screenY) const;

private:
    _XDisplay* display = nullptr;
};

} // namespace test_support
