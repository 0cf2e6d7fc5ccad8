#pragma once

// The running program's main window as the X server holds it: found by title, pictured, closed as a
// window manager would close it.
#include "base/vice/TextUtilities.h"

#include <juce_graphics/juce_graphics.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

namespace program_window
{

struct DisplayCloser
{
    void operator() (Display* d) const { XCloseDisplay (d); }
};

/** The process that made the window (_NET_WM_PID), 0 when it does not say. */
inline long windowPid (Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    long pid = 0;

    if (XGetWindowProperty (display, window, XInternAtom (display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format,
                            &count, &remaining, &data) == Success && data != nullptr)
    {
        if (count == 1 && format == 32)
            pid = (long) *(unsigned long*) data;

        XFree (data);
    }

    return pid;
}

/** Whether the server shows the window: mapped, and every window it sits in mapped too. */
inline bool isShown (Display* display, Window window)
{
    XWindowAttributes attributes {};
    return window != 0 && XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

/** The window's title, none when it has none. Any client of the display may have set it: its bytes
    are decoded as text from outside. */
inline std::optional<juce::String> titleOf (Display* display, Window window)
{
    // The title is set as UTF8_STRING, which XFetchName does not return.
    XTextProperty title {};

    if (XGetWMName (display, window, &title) == 0 || title.value == nullptr)
        return std::nullopt;

    auto text = vice::textFromOutside ((const char*) title.value, (std::size_t) title.nitems, vice::InvalidUtf8::replace);
    XFree (title.value);
    return text;
}

/** The windows whose title starts so, the lowest in the stack first, shown or not. */
inline void collectWindowsTitled (Display* display, Window parent, const juce::String& prefix, juce::Array<Window>& found)
{
    Window root = 0, unusedParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, parent, &root, &unusedParent, &children, &count) == 0)
        return;

    for (unsigned int i = 0; i < count; ++i)
    {
        if (const auto title = titleOf (display, children[i]); title.has_value() && title->startsWith (prefix))
            found.add (children[i]);

        collectWindowsTitled (display, children[i], prefix, found);
    }

    if (children != nullptr)
        XFree (children);
}

/** The first window whose title starts so (the lowest in the stack), shown or not. Windows of other
    programs on the same display (tests run side by side) are passed over when a process id is given. */
inline Window findWindowTitled (Display* display, Window parent, const juce::String& prefix, long pid = 0)
{
    juce::Array<Window> titled;
    collectWindowsTitled (display, parent, prefix, titled);

    for (auto window : titled)
        if (pid == 0 || windowPid (display, window) == pid)
            return window;

    return 0;
}

/** The lowest shown window whose title starts so, or 0. A program keeps windows it has hidden, and
    a hidden one of the same title found first must not hide a shown one from a test. */
inline Window findShownWindowTitled (Display* display, const juce::String& prefix, long pid = 0)
{
    juce::Array<Window> titled;
    collectWindowsTitled (display, DefaultRootWindow (display), prefix, titled);

    for (auto window : titled)
        if (isShown (display, window) && (pid == 0 || windowPid (display, window) == pid))
            return window;

    return 0;
}

/** Every shown window with a title, as "title (id) w x h at x, y", the lowest first: what a failed
    wait for a window saw. */
inline juce::String describeShownWindows (Display* display)
{
    juce::Array<Window> titled;
    collectWindowsTitled (display, DefaultRootWindow (display), {}, titled);
    juce::StringArray lines;

    for (auto window : titled)
    {
        XWindowAttributes attributes {};
        const auto title = titleOf (display, window);

        if (! isShown (display, window) || XGetWindowAttributes (display, window, &attributes) == 0 || ! title.has_value())
            continue;

        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child);
        lines.add ("\"" + *title + "\" (0x"
                   + juce::String::toHexString ((juce::int64) window) + ") " + juce::String (attributes.width) + " x "
                   + juce::String (attributes.height) + " at " + juce::String (x) + ", " + juce::String (y));
    }

    return lines.joinIntoString ("\n");
}

inline void requestClose (Display* display, Window window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window, False, NoEventMask, &event);
    XFlush (display);
}

/** What the server shows of the window: its pixels as an RGB image (invalid when it cannot be read). */
inline juce::Image captureWindow (Display* display, Window window)
{
    XWindowAttributes attributes {};

    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
        return {};

    // Read from the screen: the window's own contents need not be kept by the server.
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child);
    auto* picture = XGetImage (display, DefaultRootWindow (display), x, y, (unsigned) attributes.width, (unsigned) attributes.height,
                               AllPlanes, ZPixmap);

    if (picture == nullptr)
        return {};

    // Row by row through the pixels' memory: a call per pixel made each picture of a large window
    // cost a second or more under the sanitizers, and tests take hundreds of them while they wait.
    juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);
    const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
    const bool plainWords = picture->bits_per_pixel == 32 && picture->byte_order == LSBFirst && picture->red_mask == 0xff0000
                         && picture->green_mask == 0xff00 && picture->blue_mask == 0xff;

    for (int y = 0; y < attributes.height; ++y)
    {
        const auto* words = reinterpret_cast<const juce::uint32*> (picture->data + (size_t) y * (size_t) picture->bytes_per_line);
        auto* row = reinterpret_cast<juce::PixelRGB*> (out.getLinePointer (y));

        for (int x = 0; x < attributes.width; ++x)
        {
            const auto pixel = plainWords ? (unsigned long) words[x] : XGetPixel (picture, x, y);
            row[x].setARGB (255, (juce::uint8) ((pixel >> 16) & 0xff), (juce::uint8) ((pixel >> 8) & 0xff), (juce::uint8) (pixel & 0xff));
        }
    }

    XDestroyImage (picture);
    return image;
}

/** Pixels of exactly that colour inside the area of the picture, read a row at a time. */
inline int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    area = area.getIntersection (image.getBounds());
    if (area.isEmpty())
        return 0;

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    int n = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += data.getPixelColour (x, y) == colour ? 1 : 0;

    return n;
}

inline int countPixels (const juce::Image& image, juce::Colour colour)
{
    return countPixels (image, image.getBounds(), colour);
}

/** The colour the screen shows at a point of the window; transparent black when it cannot be read. */
inline juce::Colour pixelOfWindow (Display* display, Window window, int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;

    if (window == 0 || XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child) == 0)
        return {};

    auto* picture = XGetImage (display, DefaultRootWindow (display), rootX, rootY, 1, 1, AllPlanes, ZPixmap);

    if (picture == nullptr)
        return {};

    const auto pixel = XGetPixel (picture, 0, 0);
    XDestroyImage (picture);
    return juce::Colour ((juce::uint8) ((pixel >> 16) & 0xff), (juce::uint8) ((pixel >> 8) & 0xff), (juce::uint8) (pixel & 0xff));
}

} // namespace program_window
