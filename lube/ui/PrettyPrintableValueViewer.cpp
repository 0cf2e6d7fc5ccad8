/*
 * Draws the text supplied by the base viewer, leaving a thin margin around it.
 */
#include "lube/ui/PrettyPrintableValueViewer.h"

namespace lube
{

void PrettyPrintableValueViewer::paintSurface (juce::Graphics& g, const Style& style)
{
    style.drawText (g, { 3, 1, getWidth() - 6, getHeight() - 2 }, getText());
}

} // namespace lube
