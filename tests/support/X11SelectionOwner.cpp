/*
 * Serves the CLIPBOARD selection from a background thread that alone uses its X connection. The
 * constructor installs an error handler, starts run and waits for it to report ownership; run then
 * answers requests until the destructor sets stopping and joins. Atomics carry state between the
 * two threads, while the bytes, type and piece size stay unchanged after construction and need no
 * lock.
 */
#include "tests/support/X11SelectionOwner.h"

#include "tests/support/X11Probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

namespace test_support
{

namespace
{

/** A requestor may give up and destroy its window in the middle of a transfer, as a real one
    may: errors on the owner's own connection are expected then, and must not end the process.
    Errors of other connections go on to the handler installed before. */
std::atomic<Display*> ownerDisplay { nullptr };
XErrorHandler previousHandler = nullptr;

// Xlib has one error handler for the whole process, so the connection tells whose error this is.
// Returning 0 lets the program go on, where Xlib's default handler would exit.
int ignoreOwnErrors (Display* display, XErrorEvent* error)
{
    if (display == ownerDisplay.load())
        return 0;

    return previousHandler != nullptr ? previousHandler (display, error) : 0;
}

/** One incremental transfer in progress: the requestor deletes the property for each piece. */
struct Transfer
{
    Window requestor = 0;
    Atom property = None;
    std::size_t sent = 0;
    bool active = false;
};

void sendNotify (Display* display, const XSelectionRequestEvent& request, Atom property)
{
    XEvent reply {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent (display, request.requestor, False, 0, &reply);
}

} // namespace

X11SelectionOwner::X11SelectionOwner (std::string bytesToOffer, std::string typeToOffer, std::size_t incrementalPiece)
    : bytes (std::move (bytesToOffer)), type (std::move (typeToOffer)), piece (incrementalPiece)
{
    // Installed before the thread starts, so previousHandler is set before any error of the new
    // connection can arrive.
    previousHandler = XSetErrorHandler (ignoreOwnErrors);
    thread = std::thread ([this] { run(); });

    // The thread sets stopping itself when it gets no connection, which ends this wait too; owns()
    // then stays false.
    while (! owning.load() && ! stopping.load())
        std::this_thread::yield();
}

X11SelectionOwner::~X11SelectionOwner()
{
    stopping = true;
    // Joined before the handler is restored, so errors raised during the thread's clean-up are
    // still ignored.
    thread.join();
    XSetErrorHandler (previousHandler);
}

void X11SelectionOwner::run()
{
    Display* display = x11_probe::openDisplayPatiently();

    if (display == nullptr)
    {
        stopping = true;
        return;
    }

    ownerDisplay = display;
    const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
    const auto clipboard = XInternAtom (display, "CLIPBOARD", False);
    const auto offered = type == "STRING" ? XA_STRING : XInternAtom (display, type.c_str(), False);
    const auto incremental = XInternAtom (display, "INCR", False);
    XSetSelectionOwner (display, clipboard, window, CurrentTime);
    XFlush (display);
    // This query makes a round trip, so owning turns true only once the server has named this
    // window as the owner.
    owning = XGetSelectionOwner (display, clipboard) == window;
    Transfer transfer;

    while (! stopping.load())
    {
        if (XPending (display) == 0)
        {
            pollfd connection { ConnectionNumber (display), POLLIN, 0 };
            // Waiting on the socket is right only with Xlib's queue empty, since events already
            // read would not wake poll. The 20 ms limit lets the loop notice stopping.
            poll (&connection, 1, 20);
            continue;
        }

        XEvent event;
        XNextEvent (display, &event);

        if (event.type == SelectionRequest)
        {
            const auto& request = event.xselectionrequest;

            if (request.target != offered || request.property == None)
            {
                sendNotify (display, request, None);
                continue;
            }

            if (piece == 0)
            {
                XChangeProperty (display, request.requestor, request.property, offered, 8, PropModeReplace,
                                 reinterpret_cast<const unsigned char*> (bytes.data()), (int) bytes.size());
                ++transfersDone;
            }
            else
            {
                // The header holds a lower bound of the size; the pieces follow each deletion.
                const long size = (long) bytes.size();
                // Selected before the header is written and announced, so the deletion that asks
                // for the first piece cannot be missed.
                XSelectInput (display, request.requestor, PropertyChangeMask);
                // Format 32 takes an array of long in Xlib, even where long has 64 bits.
                XChangeProperty (display, request.requestor, request.property, incremental, 32, PropModeReplace,
                                 reinterpret_cast<const unsigned char*> (&size), 1);
                transfer = { request.requestor, request.property, 0, true };
            }

            sendNotify (display, request, request.property);
            XFlush (display);
        }
        else if (event.type == PropertyNotify && transfer.active && event.xproperty.window == transfer.requestor
                 && event.xproperty.atom == transfer.property && event.xproperty.state == PropertyDelete)
        {
            // With 10 bytes and a piece size of 4, successive deletions send 4, 4, 2 and then 0
            // bytes.
            const auto count = std::min (piece, bytes.size() - transfer.sent);
            XChangeProperty (display, transfer.requestor, transfer.property, offered, 8, PropModeReplace,
                             reinterpret_cast<const unsigned char*> (bytes.data() + transfer.sent), (int) count);
            transfer.sent += count;

            // The empty piece after the last one ends the transfer.
            if (count == 0)
            {
                transfer.active = false;
                ++transfersDone;
            }

            XFlush (display);
        }
    }

    XDestroyWindow (display, window);
    // Errors from requests still under way arrive during this sync, while ownerDisplay still marks
    // them as the owner's.
    XSync (display, False);
    ownerDisplay = nullptr;
    XCloseDisplay (display);
}

} // namespace test_support
