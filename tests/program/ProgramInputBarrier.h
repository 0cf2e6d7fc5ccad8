#pragma once

// Knowing when the running program has taken the pointer and key events sent to it so far.
//
// The toolkit reads the pointer's position from the display server as it is at the moment it asks,
// not as it was at the event: a button restyled between its press and its release asks again, and
// takes a pointer already moved elsewhere for a click that slid off it. A loaded program takes its
// events long after they were made, so a test that rests the pointer right after a click loses
// clicks now and then. The barrier sends the program a message through the display server after
// those events; the program's event loop answers it only once it has reached it, so every event
// before it has been handled. The message is the drag-and-drop protocol's first step, from a window
// of the test's own, offering a type nobody accepts: the program answers it with a status and makes
// nothing of it, and the test's leave ends it.
#include <juce_core/juce_core.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <functional>

namespace program_window
{

class ProgramInputBarrier
{
public:
    explicit ProgramInputBarrier (Display* d) : display (d) {}

    ~ProgramInputBarrier()
    {
        if (source != 0)
            XDestroyWindow (display, source);
    }

    /** Whether the program answered within the time: false when it did not (gone, quitting or
        stuck), which leaves the caller where it would have been without the barrier. The window
        is looked up again at each try: while it sets itself up the program may replace it, and a
        message sent to the window it dropped is never answered. The wait ends early once
        isRunning says the program has ended. */
    bool waitUntilTaken (const std::function<Window()>& findWindow, int timeoutMs, const std::function<bool()>& isRunning)
    {
        if (display == nullptr)
            return false;

        makeSource();

        for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
             juce::Time::getMillisecondCounter() < end && isRunning();)
        {
            const auto programWindow = findWindow();
            if (programWindow == 0)
            {
                juce::Thread::sleep (50);
                continue;
            }

            send (programWindow, XInternAtom (display, "XdndEnter", False), 3L << 24, XInternAtom (display, "application/x-test-barrier", False));
            const auto answered = waitForStatus (triesEveryMs, isRunning);
            send (programWindow, XInternAtom (display, "XdndLeave", False), 0, None);

            if (answered)
                return true;
        }

        return false;
    }

private:
    void makeSource()
    {
        if (source == 0)
            source = XCreateWindow (display, DefaultRootWindow (display), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, 0, nullptr);
    }

    void send (Window target, Atom type, long flags, Atom offered)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = target;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long) source;
        event.xclient.data.l[1] = flags;
        event.xclient.data.l[2] = (long) offered;
        XSendEvent (display, target, False, NoEventMask, &event);
        XFlush (display);
    }

    bool waitForStatus (int timeoutMs, const std::function<bool()>& isRunning)
    {
        const auto status = XInternAtom (display, "XdndStatus", False);

        for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
             juce::Time::getMillisecondCounter() < end && isRunning();)
        {
            XEvent event {};
            while (XCheckTypedWindowEvent (display, source, ClientMessage, &event))
                if (event.xclient.message_type == status)
                    return true;

            juce::Thread::sleep (5);
        }

        return false;
    }

    static constexpr int triesEveryMs = 2000;

    Display* display;
    Window source = 0;

    JUCE_DECLARE_NON_COPYABLE (ProgramInputBarrier)
};

} // namespace program_window
