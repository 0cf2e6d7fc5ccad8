#pragma once

namespace platform
{

/** Keeps the interface's X error handler while another library sets up X windows of its own on
    another thread. Ogre's GL support installs an X error handler of its own for the whole process
    and leaves it there: an X error of the interface's own calls on the message thread then ran
    Ogre's handler, which logs through Ogre on that thread while the render thread uses Ogre.
    While one of these lives the interface's X calls wait (the toolkit's display lock); when it
    goes, the interface's handler is back. Without the toolkit's windowing it does nothing. */
class InterfaceErrorHandlerKept
{
public:
    InterfaceErrorHandlerKept();
    ~InterfaceErrorHandlerKept();

    InterfaceErrorHandlerKept (const InterfaceErrorHandlerKept&) = delete;
    InterfaceErrorHandlerKept& operator= (const InterfaceErrorHandlerKept&) = delete;

private:
    // Xlib's types stay out of this header: its macros clash with names elsewhere.
    void* display = nullptr;
    void (*interfaceHandler)() = nullptr;
};

} // namespace platform
