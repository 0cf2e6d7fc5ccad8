/*
 * Keeps the images by anchor state and paints the one that matches, skipping states without one.
 */
#include "lube/ui/ImageAnchorable.h"

namespace lube
{

void ImageAnchorable::setImages (ImageList newImages)
{
    images = std::move (newImages);
}

juce::Image ImageAnchorable::getImage (size_t i) const
{
    return i < images.size() ? images[i] : juce::Image();
}

void ImageAnchorable::clearImages()
{
    // Swapping with an empty temporary frees the storage, which clear() would keep as capacity.
    ImageList().swap (images);
}

void ImageAnchorable::paintAnchor (juce::Graphics& g, const juce::Rectangle<int>& area, int state)
{
    if (state < 0 || (size_t) state >= images.size())
        return;

    const auto& image = images[(size_t) state];
    // A 40 by 20 image in a 100 by 100 area becomes 100 by 50, 25 pixels down.
    const auto target = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                            .appliedTo (image.getBounds().toFloat(), area.toFloat());

    if (target.isEmpty())
        return;

    g.drawImage (image, juce::roundToInt (target.getX()), juce::roundToInt (target.getY()),
                 juce::roundToInt (target.getWidth()), juce::roundToInt (target.getHeight()),
                 0, 0, image.getWidth(), image.getHeight());
}

} // namespace lube
