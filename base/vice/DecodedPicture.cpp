/*
 * Copies tightly packed rows, top row first, into a new image. The caller must supply width ×
 * height × 3 bytes, or × 4 with alpha.
 */
#include "base/vice/DecodedPicture.h"

namespace vice
{

juce::Image pictureFromDecodedRows (const std::uint8_t* pixels, int width, int height, bool withAlpha)
{
    // The image needs no clearing because the loops write every pixel.
    juce::Image image (withAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false);
    juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
    const size_t channels = withAlpha ? 4 : 3;

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The casts come before the products, which could overflow an int. In an RGB picture
            // 10 wide, pixel (2, 1) starts at byte 36.
            const auto* p = pixels + ((size_t) y * (size_t) width + (size_t) x) * channels;
            bitmap.setPixelColour (x, y, juce::Colour (p[0], p[1], p[2], withAlpha ? p[3] : (std::uint8_t) 255));
        }

    return image;
}

} // namespace vice
