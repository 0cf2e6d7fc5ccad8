#pragma once

#include <juce_graphics/juce_graphics.h>

namespace platform
{

/** Plain operations on any X window of JUCE's connection, given by its id (the value of
    ComponentPeer::getNativeHandle() on Linux, or a child window's id). A window that does not
    exist (any more), id 0, or no display makes them answer an empty rectangle, false, and change
    nothing: the server's errors are trapped, never fatal. Message thread only. */
struct X11WindowOperations
{
    /** The window's rectangle relative to its parent's origin (to the screen for a top-level
        window without a window manager's frame). */
    static juce::Rectangle<int> getBoundsInParent (unsigned long window);
    /** Whether the window is viewable: mapped, and all its ancestors too. */
    static bool isViewable (unsigned long window);
    /** Moves and sizes the window in its parent, leaving its stacking and the focus alone; sizes
        below 1 become 1, as X has no empty windows. Returns whether the server took it. */
    static bool setBoundsInParent (unsigned long window, juce::Rectangle<int> bounds);
    /** Maps or unmaps the window. Returns whether the server took it. */
    static bool show (unsigned long window, bool shouldBeShown);
};

} // namespace platform
