// Compiled outside the unity batches (see platform/CMakeLists.txt): Xlib's macros stay in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/x11/X11Clipboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <memory>
#include <poll.h>
#include <thread>

// The toolkit's hidden window, which owns the selections after the program copies text.
namespace juce
{
extern ::Window juce_messageWindowHandle;
}

namespace platform
{

namespace
{

using Clock = std::chrono::steady_clock;

struct DisplayCloser
{
    void operator() (Display* d) const { XCloseDisplay (d); }
};

/** One selection transfer to a window of a private connection. */
class SelectionReader
{
public:
    // The deadline is a point in time, not a duration: all reads through one reader share it. The
    // display is not owned and must outlive the reader, whose destructor still uses it.
    SelectionReader (Display* d, Clock::time_point deadlineToUse, std::size_t maximum)
        : display (d), deadline (deadlineToUse), maximumBytes (maximum)
    {
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
        // Incremental pieces are announced by PropertyNotify, which the server sends only to
        // clients that selected it; SelectionNotify needs no mask.
        XSelectInput (display, window, PropertyChangeMask);
        property = XInternAtom (display, "CALDERWAVE_CLIPBOARD", False);
        incremental = XInternAtom (display, "INCR", False);
    }

    ~SelectionReader() { XDestroyWindow (display, window); }

    // Has the selection's owner write the converted text into this window's property, then takes
    // it from there. A refusal (property None) or a timeout gives a default result.
    ClipboardBytes read (Atom selection, Atom target, ClipboardBytes::Kind kind)
    {
        XConvertSelection (display, selection, target, property, window, CurrentTime);
        XEvent event;

        if (! waitFor (event, [this] (const XEvent& e) { return e.type == SelectionNotify && e.xselection.requestor == window; })
            || event.xselection.property == None)
            return {};

        ClipboardBytes result { kind, {} };
        Atom type = None;

        if (! readProperty (result.bytes, type))
            return fail();

        if (type == incremental)
            return readIncrementally (result);

        return result;
    }

private:
    // Returns the first matching event and drops those before it. False means that the deadline
    // passed with no match queued.
    template <typename Matches>
    bool waitFor (XEvent& event, Matches matches)
    {
        for (;;)
        {
            // The queue is emptied before sleeping, because poll sees only the socket and not
            // events Xlib has already read from it. XPending also sends buffered requests when the
            // queue is empty, the conversion request among them.
            while (XPending (display) > 0)
            {
                XNextEvent (display, &event);

                if (matches (event))
                    return true;
            }

            // Part milliseconds are cut off: with 0.4 ms left this is 0 and the wait ends.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();

            if (left <= 0)
                return false;

            pollfd connection { ConnectionNumber (display), POLLIN, 0 };
            // The result is not needed: after data, a timeout or a signal the loop looks at the
            // queue and the clock again.
            poll (&connection, 1, (int) left);
        }
    }

    /** Appends the property's value and deletes it, which asks an incremental owner for more. */
    bool readProperty (std::string& into, Atom& type)
    {
        long offset = 0;

        for (;;)
        {
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;

            // Reads up to 65536 units of 32 bits, 262144 bytes, without deleting, so that a longer
            // value can be read on in further passes.
            if (XGetWindowProperty (display, window, property, offset, 65536, False, AnyPropertyType, &type, &format, &items,
                                    &after, &data)
                != Success)
                return false;

            std::unique_ptr<unsigned char, decltype (&XFree)> owned (data, XFree);

            // Only byte strings are text; an incremental header carries a size instead.
            if (type != incremental && (format != 8 || type == None))
            {
                XDeleteProperty (display, window, property);
                // A property that does not exist counts as an empty value; any other value that is
                // not made of bytes is a failure.
                return type == None;
            }

            if (type == incremental)
            {
                XDeleteProperty (display, window, property);
                return true;
            }

            // The limit covers the whole transfer, since the text gathers in one string across
            // pieces. With a maximum of 100 and 80 bytes held, 20 more fit and 21 fail.
            if (into.size() + items > maximumBytes)
            {
                exceeded = true;
                return false;
            }

            into.append (reinterpret_cast<const char*> (data), items);
            // Offsets count 32-bit units: a full pass of 262144 bytes moves on by 65536. Only the
            // last pass can hold a number of bytes not divisible by 4, and its offset is not used
            // again.
            offset += (long) (items / 4);

            if (after == 0)
            {
                // Deleted only once wholly read, because an incremental owner takes the deletion
                // as leave to overwrite the property with the next piece.
                XDeleteProperty (display, window, property);
                XFlush (display);
                return true;
            }
        }
    }

    ClipboardBytes readIncrementally (ClipboardBytes& result)
    {
        XFlush (display);

        for (;;)
        {
            XEvent event;

            // This reader's own deletions raise PropertyNotify too, with another state, and are
            // passed over. The header's new-value event comes before SelectionNotify, so the wait
            // in read has already dropped it.
            if (! waitFor (event, [this] (const XEvent& e)
                           {
                               return e.type == PropertyNotify && e.xproperty.window == window && e.xproperty.atom == property
                                      && e.xproperty.state == PropertyNewValue;
                           }))
                return fail();

            const auto before = result.bytes.size();
            Atom type = None;

            // A second header in the middle of a transfer is a failure.
            if (! readProperty (result.bytes, type) || type == incremental)
                return fail();

            // An empty piece ends the transfer.
            if (result.bytes.size() == before)
                return result;
        }
    }

    // Gives up the text gathered so far, so a caller never gets part of it, and clears the
    // property that the next target will use.
    ClipboardBytes fail()
    {
        XDeleteProperty (display, window, property);
        return { exceeded ? ClipboardBytes::Kind::tooLarge : ClipboardBytes::Kind::none, {} };
    }

    Display* display;
    Clock::time_point deadline;
    std::size_t maximumBytes;
    Window window = 0;
    Atom property = None, incremental = None;
    bool exceeded = false;
};

/** Whether the toolkit's hidden window owns the selection. Asking on the toolkit's own connection
    also sends the claims still waiting in its buffer, so that the private connection then sees
    the owner of the program's latest copy. */
bool toolkitOwns (const char* selectionName)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    return XGetSelectionOwner (display, XInternAtom (display, selectionName, False)) == juce::juce_messageWindowHandle;
}

/** A private connection; a busy server may refuse one for a moment, so it is tried again until
    the deadline. */
std::unique_ptr<Display, DisplayCloser> openDisplay (Clock::time_point deadline)
{
    // The deadline is checked after an attempt, so even a timeout of 0 tries once.
    for (;;)
    {
        if (auto* opened = XOpenDisplay (nullptr))
            return std::unique_ptr<Display, DisplayCloser> (opened);

        if (Clock::now() >= deadline)
            return nullptr;

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

} // namespace

// Tries CLIPBOARD, then PRIMARY, each as UTF-8 and then as Latin-1, and returns the first text
// that is not empty. The timeout applies anew to connecting and to each selection: with 500 ms the
// call can take about 1500.
ClipboardBytes readClipboardBytes (int timeoutMs, std::size_t maximumBytes)
{
    auto display = openDisplay (Clock::now() + std::chrono::milliseconds (timeoutMs));

    if (display == nullptr)
        return {};

    const Atom utf8 = XInternAtom (display.get(), "UTF8_STRING", False);

    for (const auto* name : { "CLIPBOARD", "PRIMARY" })
    {
        // Text of this program is reported, not transferred: the conversion would have to be
        // answered by this same process.
        if (toolkitOwns (name))
            return { ClipboardBytes::Kind::thisProgram, {} };

        const auto selection = XInternAtom (display.get(), name, False);
        const auto owner = XGetSelectionOwner (display.get(), selection);

        if (owner == None)
            continue;

        // Asked again on the private connection, as toolkitOwns also answers false when the
        // toolkit has no display.
        if (owner == juce::juce_messageWindowHandle)
            return { ClipboardBytes::Kind::thisProgram, {} };

        // Declared after the connection, so it is destroyed first, while its window can still be
        // removed.
        SelectionReader reader (display.get(), Clock::now() + std::chrono::milliseconds (timeoutMs), maximumBytes);

        for (const auto& [target, kind] : { std::pair { utf8, ClipboardBytes::Kind::utf8 }, { XA_STRING, ClipboardBytes::Kind::latin1 } })
        {
            auto result = reader.read (selection, target, kind);

            // Too large ends the search at once; an empty or failed read goes on to the next
            // target, then the next selection.
            if (result.kind == ClipboardBytes::Kind::tooLarge || ! result.bytes.empty())
                return result;
        }
    }

    return {};
}

} // namespace platform
