/*
 * Decodes the picture once at construction and paints it distorted to the layer's bounds, cached
 * as an image between repaints.
 */
#include "lube/ui/ScaledImageLayer.h"

namespace lube
{

ScaledImageLayer::ScaledImageLayer (const void* data, size_t size)
    : drawable (juce::Drawable::createFromImageData (data, size))
{
    setBufferedToImage (true);
    // The layer itself lets clicks through, while its children still receive them.
    setInterceptsMouseClicks (false, true);
}

void ScaledImageLayer::paint (juce::Graphics& g)
{
    if (drawable != nullptr)
        drawable->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

} // namespace lube
