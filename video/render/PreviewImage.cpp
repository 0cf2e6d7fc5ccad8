#include "video/render/PreviewImage.h"

namespace video
{

void PreviewImage::store (int width, int height, const unsigned char* rgba)
{
    auto& frame = frames[(size_t) writing];
    fill (frame, width, height, rgba);
    frame.serial = serial.load() + 1;
    writing = ready.exchange (writing | freshFlag, std::memory_order_acq_rel) & indexMask;
    serial.store (frame.serial);
}

void PreviewImage::fill (Frame& frame, int width, int height, const unsigned char* rgba)
{
    if (frame.picture.getWidth() != width || frame.picture.getHeight() != height)
        frame.picture = juce::Image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());

    const juce::Image::BitmapData pixels (frame.picture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const auto* from = rgba + (size_t) y * (size_t) width * 4;
        for (int x = 0; x < width; ++x, from += 4)
            pixels.setPixelColour (x, y, juce::Colour (from[0], from[1], from[2], from[3]));
    }
}

juce::Image PreviewImage::get (int* serialOut) const
{
    const std::lock_guard<std::mutex> guard (readerLock);
    if ((ready.load (std::memory_order_acquire) & freshFlag) != 0)
        reading = ready.exchange (reading, std::memory_order_acq_rel) & indexMask;

    const auto& frame = frames[(size_t) reading];
    if (serialOut != nullptr)
        *serialOut = frame.serial;
    return frame.picture.isValid() ? frame.picture.createCopy() : juce::Image();
}

} // namespace video
