#include "video/render/PreviewImage.h"

namespace video
{

void PreviewImage::store (int width, int height, const unsigned char* rgba)
{
    juce::Image picture (juce::Image::ARGB, width, height, false);
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
        {
            const auto* from = rgba + (size_t) y * (size_t) width * 4;
            for (int x = 0; x < width; ++x, from += 4)
                pixels.setPixelColour (x, y, juce::Colour (from[0], from[1], from[2], from[3]));
        }
    }
    const std::lock_guard<std::mutex> guard (lock);
    image = std::move (picture);
    serial.fetch_add (1);
}

juce::Image PreviewImage::get (int* serialOut) const
{
    const std::lock_guard<std::mutex> guard (lock);
    if (serialOut != nullptr)
        *serialOut = serial.load();
    return image.createCopy();
}

} // namespace video
