/*
 * Draws the viewer's text across the full component bounds, without a margin.
 */
#include "lube/ui/SerializableValueViewer.h"

namespace lube
{

void SerializableValueViewer::paintSurface (juce::Graphics& g, const Style& style)
{
    style.drawText (g, getContentBounds(), getText());
}

} // namespace lube
