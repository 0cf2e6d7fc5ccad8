/*
 * Tests the display by really connecting: a null name makes Xlib use DISPLAY.
 */
#include "platform/x11/DisplayProbe.h"

#include <X11/Xlib.h>

namespace platform
{

bool canOpenX11Display()
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    XCloseDisplay (display);
    return true;
}

} // namespace platform
