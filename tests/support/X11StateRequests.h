#pragma once

struct _XDisplay;

namespace test_support
{

/** Listens, on an X connection of its own, for the requests that clients send the window manager
    to change a window's EWMH state (_NET_WM_STATE client messages to the root window), as a window
    manager would see them. Xvfb runs none, so nothing else answers them. Message thread. */
class X11StateRequests
{
public:
    X11StateRequests();
    ~X11StateRequests();

    X11StateRequests (const X11StateRequests&) = delete;
    X11StateRequests& operator= (const X11StateRequests&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }

    /** Waits up to the time-out for a request to add (or remove) the named state, e.g.
        "_NET_WM_STATE_FULLSCREEN", for the window; requests read on the way are dropped. */
    bool waitForRequest (unsigned long window, const char* stateName, bool add, int timeoutMs);

private:
    _XDisplay* display = nullptr;
};

} // namespace test_support
