#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace vice
{

/** The largest picture decoded from outside bytes. A picture file's header declares any size up
    to 65535 (GIF, JPEG) or 2^31 (PNG) pixels a side and the decoder allocates it all before reading
    a pixel, so a file of a few hundred bytes could ask for gigabytes. 8K UHD still fits. */
struct PictureBounds
{
    static constexpr int maxSide = 16384;
    static constexpr juce::int64 maxPixels = 32 * 1024 * 1024;

    /** True for a size that is positive and within both bounds. */
    static bool allows (double width, double height) noexcept;
};

/** The width and height that a PNG, JPEG or GIF header declares (the formats the toolkit
    decodes), read the way their decoders read it: PNG's first chunk, JPEG's first frame marker,
    the first image descriptor of a GIF. Nothing for other bytes or a header cut short. */
std::optional<juce::Point<int>> readDeclaredPictureSize (const void* data, size_t size);

/** Decodes the picture when its header declares a size within the bounds; a null image for a
    larger picture or bytes that are none. */
juce::Image loadPictureFromOutside (const void* data, size_t size);

/** The same for a picture file that someone other than this program may have written or chosen;
    a null image for a file that cannot be read or is larger than any picture within the bounds
    is stored. */
juce::Image loadPictureFileFromOutside (const juce::File& file);

} // namespace vice
