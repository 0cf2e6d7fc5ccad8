/*
 * Paints a sliced image that follows the layer's size, cached between repaints and letting clicks
 * through to what lies behind.
 */
#include "lube/ui/SlicedImageLayer.h"

namespace lube
{

SlicedImageLayer::SlicedImageLayer (const juce::Image& image, int stretchRow, int stretchColumn)
{
    setBufferedToImage (true);
    setInterceptsMouseClicks (false, true);
    slicedImage.setImage (image, stretchRow, stretchColumn, false);
}

void SlicedImageLayer::setOpacityAndTint (float opacity, juce::Colour tint)
{
    slicedImage.opacity = opacity;
    slicedImage.tint = tint;
    // The layer is buffered, so without this the old cached picture would stay on screen.
    repaint();
}

void SlicedImageLayer::paint (juce::Graphics& g)
{
    if (isOpaque())
        g.fillAll (juce::Colours::red);

    slicedImage.paint (g, {});
}

} // namespace lube
