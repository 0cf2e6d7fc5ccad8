#include "video/render/PreviewImage.h"

#include <cstdint>
#include <cstring>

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
    const auto rowBytes = (size_t) width * 4;
    for (int y = 0; y < height; ++y)
        copyRowOpaque (rgba + (size_t) y * rowBytes, pixels.getLinePointer (y), width);
}

void PreviewImage::copyRowOpaque (const unsigned char* rgba, unsigned char* argb, int width) noexcept
{
    // What an output shows is opaque whatever alpha the mix left, and an opaque pixel needs no
    // premultiplying: each pixel is a word with R and B swapped and alpha set, which the compiler
    // turns into vector instructions over the row (a Colour per pixel cost ten times as much).
    for (int x = 0; x < width; ++x)
    {
        std::uint32_t word;
        std::memcpy (&word, rgba + 4 * x, 4);
        word = juce::ByteOrder::swapIfBigEndian (word); // R in the low byte, A in the high
        const std::uint32_t pixel = 0xff000000u | ((word & 0xffu) << 16) | (word & 0xff00u) | ((word >> 16) & 0xffu);
        const auto stored = juce::ByteOrder::swapIfBigEndian (pixel); // JUCE keeps ARGB as a native word
        std::memcpy (argb + 4 * x, &stored, 4);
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
