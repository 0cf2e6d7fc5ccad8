/*
 * Draws the line pattern once into an image and from then on only copies that image to the screen.
 * Sizing and painting share one drawing step, which does nothing once the image exists.
 */
#include "base/vice/ScanLineLayer.h"

namespace vice
{

ScanLineLayer::ScanLineLayer (const juce::String& componentName, bool drawsRows, float lineAlpha, juce::Colour lineColour)
    : juce::Component (componentName), horizontal (drawsRows), alpha (lineAlpha), colour (lineColour)
{
}

void ScanLineLayer::paint (juce::Graphics& g)
{
    // Covers a paint that comes before any positive size was set.
    if (! pattern.isValid())
    {
        const auto clip = g.getClipBounds();
        drawPattern (clip.getWidth(), clip.getHeight());
    }

    if (pattern.isValid())
        g.drawImageAt (pattern, 0, 0);
}

void ScanLineLayer::resized()
{
    drawPattern (getWidth(), getHeight());
}

void ScanLineLayer::drawPattern (int width, int height)
{
    // An image needs a positive size: an empty layer waits for its first real size.
    if (pattern.isValid() || width <= 0 || height <= 0)
        return;

    // Cleared to transparent, so the content below shows between the lines.
    pattern = juce::Image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (pattern);
    g.setColour (colour.withAlpha (alpha));

    if (horizontal)
        for (int y = 0; y < height; y += 2)
            g.drawHorizontalLine (y, 0.0f, (float) width);
    else
        for (int x = 0; x < width; x += 2)
            g.drawVerticalLine (x, 0.0f, (float) height);
}

} // namespace vice
