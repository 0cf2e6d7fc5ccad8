#include "remote_media/Artwork.h"

namespace remote_media
{

void cropToCentredSquare (juce::Image& image)
{
    if (! image.isValid())
        return;

    auto side = juce::jmin (image.getWidth(), image.getHeight());
    juce::Image square (juce::Image::ARGB, side, side, false);

    {
        juce::Graphics g (square);
        g.drawImageAt (image, -(image.getWidth() / 2 - side / 2), -(image.getHeight() / 2 - side / 2));
    }

    image = square;
}

juce::Image fitArtwork (const juce::Image& image, int maxWidth, int maxHeight)
{
    if (! image.isValid() || (image.getWidth() <= maxWidth && image.getHeight() <= maxHeight))
        return image;

    auto scale = juce::jmin ((double) maxWidth / image.getWidth(), (double) maxHeight / image.getHeight());
    auto width = juce::jmax (1, juce::roundToInt (image.getWidth() * scale));
    auto height = juce::jmax (1, juce::roundToInt (image.getHeight() * scale));
    return image.rescaled (juce::jmin (width, maxWidth), juce::jmin (height, maxHeight), juce::Graphics::mediumResamplingQuality);
}

namespace artwork
{

/** Concentric rings in dark greys, like a record seen from above. */
juce::Image draw (int side)
{
    juce::Image picture (juce::Image::ARGB, side, side, true);
    juce::Graphics g (picture);
    g.fillAll (juce::Colour (0xff1f1f1f));
    auto centre = (float) side * 0.5f;

    for (int ring = 0; ring < 6; ++ring)
    {
        auto radius = (float) side * (0.45f - 0.06f * (float) ring);
        g.setColour (juce::Colour::greyLevel (0.18f + 0.05f * (float) (ring % 2)));
        g.fillEllipse (centre - radius, centre - radius, radius * 2.0f, radius * 2.0f);
    }

    return picture;
}

} // namespace artwork

juce::Image getDefaultArtwork (bool small)
{
    static const juce::Image smallPicture = artwork::draw (60);
    static const juce::Image largePicture = artwork::draw (500);
    return small ? smallPicture : largePicture;
}

} // namespace remote_media
