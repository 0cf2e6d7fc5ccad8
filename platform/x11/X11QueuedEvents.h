#pragma once

#include <juce_events/juce_events.h>

namespace platform
{

/** Gets JUCE to handle the X events that another call on its connection has already read.

    JUCE handles its connection's events when the socket becomes readable. A call that waits for
    the server's reply (the toolkit's own, ours, a renderer's on another thread) makes Xlib read
    every event that came before the reply into its queue, and the socket then stays quiet until
    the server sends something else: a key tapped at that moment would wait for the next key or
    pointer move, and a quick tap's press and release would then arrive together with it.

    While it lives, a message-thread timer looks at the queue; when events wait there, it sends
    the connection a client message to a window of its own (which JUCE ignores), and that
    message's arrival wakes JUCE's handler, which empties the queue. Nothing is done without a
    display. Message thread. */
class X11QueuedEvents : private juce::Timer
{
public:
    X11QueuedEvents();
    ~X11QueuedEvents() override;

    X11QueuedEvents (const X11QueuedEvents&) = delete;
    X11QueuedEvents& operator= (const X11QueuedEvents&) = delete;

private:
    /** An input-only window, never mapped, that receives the wake-up messages. */
    unsigned long wakeWindow = 0;
    /** When the last wake-up went out while events still waited: one a while is enough. */
    juce::uint32 lastWake = 0;
    bool waking = false;

    void timerCallback() override;
};

} // namespace platform
