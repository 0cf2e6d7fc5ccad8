#pragma once

// Only for files compiled outside the unity batches (see platform/CMakeLists.txt): Xlib's macros
// come with this header.
#ifndef JUCE_GUI_BASICS_INCLUDE_XHEADERS
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{

/** Collects the server's errors for the requests made while it lives, on one display.
    Xlib's error handler is process-wide; errors of other displays or of earlier requests go on to
    the handler that was installed before. Traps never nest: each covers one call. Hold JUCE's X
    lock around it. */
class X11ErrorTrap
{
public:
    explicit X11ErrorTrap (::Display* d)
        : display (d), firstSerial (NextRequest (d)), previousHandler (XSetErrorHandler (handleError))
    {
        jassert (active == nullptr);
        active = this;
    }

    ~X11ErrorTrap()
    {
        active = nullptr;
        XSetErrorHandler (previousHandler);
    }

    X11ErrorTrap (const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator= (const X11ErrorTrap&) = delete;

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

    inline static X11ErrorTrap* active = nullptr;

    ::Display* display;
    unsigned long firstSerial;
    XErrorHandler previousHandler;
    int errorCode = Success;
    XID failedResource = 0;
};

/** JUCE's connection; none once JUCE has closed it (its windows, and so ours, are gone then). */
inline ::Display* getJuceX11Display()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

} // namespace platform
