#pragma once

#include <juce_graphics/juce_graphics.h>

namespace video
{

class SamplerCoreRenderTree;

/** What the render tree reads and changes of its output windows, the native windows it draws
    into, by output index. An output without a window, a window that no longer exists, or an index
    out of range gives an empty rectangle or false and changes nothing. Message thread: the
    windows live on the toolkit's display connection. */
struct OutputWindowOperations
{
    /** The window's rectangle relative to its parent window (to the screen without one). */
    static juce::Rectangle<int> getOutputWindowBounds (const SamplerCoreRenderTree& tree, int output);
    static bool isOutputWindowVisible (const SamplerCoreRenderTree& tree, int output);
    /** Moves and sizes the window without raising it or taking the focus. */
    static bool setOutputWindowBounds (const SamplerCoreRenderTree& tree, int output, juce::Rectangle<int> bounds);
    static bool showOutputWindow (const SamplerCoreRenderTree& tree, int output, bool shouldBeShown);
};

} // namespace video
