#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace video
{

/** Decodes Windows bitmap files, which the toolkit's image decoders do not know: uncompressed
    pictures of 1, 4, 8, 16, 24 and 32 bits a pixel, with a palette or bit masks, stored bottom-up
    or top-down, under any of the usual header versions. Run-length compressed and embedded
    JPEG or PNG bitmaps are refused. The bytes come from outside: every size and offset is checked
    against the bytes given, and pictures beyond vice::PictureBounds are refused before a pixel
    is allocated. Any thread. */
struct BmpReader
{
    /** Whether the bytes begin as a bitmap file does ("BM"). */
    static bool looksLikeBmp (const void* data, size_t size) noexcept;

    /** The picture (ARGB), or a null image for bytes that are not a bitmap this reader decodes. */
    static juce::Image read (const void* data, size_t size);

    /** Any picture file's bytes from outside: a bitmap through read, the toolkit's formats through
        vice::loadPictureFromOutside (with its size bounds). A null image for anything else. */
    static juce::Image loadPicture (const void* data, size_t size);
};

} // namespace video
