/*
 * Turns an output's index into its native X11 window and hands the work to the platform layer,
 * whose answer is returned unchanged. Nothing is kept between calls: the handle is asked of the
 * tree each time, so an output whose window was replaced is followed to the new one.
 */
#include "video/render/OutputWindowOperations.h"

#include "platform/x11/X11WindowOperations.h"
#include "video/render/SamplerCoreRenderTree.h"

namespace video
{

namespace output_window_operations
{
unsigned long windowOf (const SamplerCoreRenderTree& tree, int output)
{
    // The handle carries the window's number, not an address to read from; a null one becomes 0,
    // which X11 uses for no window.
    return (unsigned long) reinterpret_cast<std::uintptr_t> (tree.getOutputWindowHandle (output));
}
} // namespace output_window_operations

juce::Rectangle<int> OutputWindowOperations::getOutputWindowBounds (const SamplerCoreRenderTree& tree, int output)
{
    return platform::X11WindowOperations::getBoundsInParent (output_window_operations::windowOf (tree, output));
}

bool OutputWindowOperations::isOutputWindowVisible (const SamplerCoreRenderTree& tree, int output)
{
    return platform::X11WindowOperations::isViewable (output_window_operations::windowOf (tree, output));
}

bool OutputWindowOperations::setOutputWindowBounds (const SamplerCoreRenderTree& tree, int output, juce::Rectangle<int> bounds)
{
    return platform::X11WindowOperations::setBoundsInParent (output_window_operations::windowOf (tree, output), bounds);
}

bool OutputWindowOperations::showOutputWindow (const SamplerCoreRenderTree& tree, int output, bool shouldBeShown)
{
    return platform::X11WindowOperations::show (output_window_operations::windowOf (tree, output), shouldBeShown);
}

} // namespace video
