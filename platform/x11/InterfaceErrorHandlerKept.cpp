// Holds the toolkit's display lock for an object's lifetime and, at its end, puts back the
// process-wide X error handler found at its start. A null display tells the destructor that no
// lock was taken.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/x11/InterfaceErrorHandlerKept.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

namespace platform
{

namespace interface_error_handler_kept
{
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

Display* interfaceDisplay()
{
    auto* windowing = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowing != nullptr ? windowing->getDisplay() : nullptr;
}
} // namespace interface_error_handler_kept

InterfaceErrorHandlerKept::InterfaceErrorHandlerKept()
{
    auto* interface = interface_error_handler_kept::interfaceDisplay();

    if (interface == nullptr)
        return;

    // Xlib's lock belongs to the thread that takes it, so the object must be destroyed on the
    // thread that made it.
    XLockDisplay (interface);
    display = interface;
    // Xlib answers the handler it replaces, and has no other way to ask for it.
    const auto handler = XSetErrorHandler (&interface_error_handler_kept::ignoreError);
    XSetErrorHandler (handler);
    interfaceHandler = reinterpret_cast<void (*)()> (handler);
}

InterfaceErrorHandlerKept::~InterfaceErrorHandlerKept()
{
    if (display == nullptr)
        return;

    // The handler goes back before the unlock, so a waiting interface call resumes under its own
    // handler.
    XSetErrorHandler (reinterpret_cast<XErrorHandler> (interfaceHandler));
    XUnlockDisplay (static_cast<Display*> (display));
}

} // namespace platform
