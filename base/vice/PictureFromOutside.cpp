#include "base/vice/PictureFromOutside.h"
#include "base/vice/JpegFromOutside.h"
#include "base/vice/PngFromOutside.h"

#include <cstring>
#include <limits>

namespace vice
{

namespace picture_from_outside
{

using Bytes = const juce::uint8*;
using Size = std::optional<juce::Point<int>>;

int bigEndian16 (Bytes p)    { return (p[0] << 8) | p[1]; }
int littleEndian16 (Bytes p) { return p[0] | (p[1] << 8); }

juce::int64 bigEndian32 (Bytes p)
{
    return ((juce::int64) p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

/** The first chunk of a PNG must be its header, which the decoder reads its size from. */
Size pngSize (Bytes d, size_t size)
{
    static const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };

    if (size < 24 || std::memcmp (d, signature, sizeof (signature)) != 0 || std::memcmp (d + 12, "IHDR", 4) != 0)
        return std::nullopt;

    const auto width = bigEndian32 (d + 16), height = bigEndian32 (d + 20);

    if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max())
        return juce::Point<int> (std::numeric_limits<int>::max(), std::numeric_limits<int>::max());

    return juce::Point<int> ((int) width, (int) height);
}

bool isJpegFrameMarker (int marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

/** The decoder walks the markers to the first frame header, passing over stray bytes between
    them; a scan or the end before one leaves the picture without size. */
Size jpegSize (Bytes d, size_t size)
{
    if (size < 3 || d[0] != 0xff || d[1] != 0xd8)
        return std::nullopt;

    for (size_t pos = 2;;)
    {
        while (pos < size && d[pos] != 0xff)
            ++pos;

        while (pos < size && d[pos] == 0xff)
            ++pos;

        if (pos >= size)
            return std::nullopt;

        const int marker = d[pos++];

        if ((marker >= 0xd0 && marker <= 0xd7) || marker == 0x01)
            continue;

        if (marker == 0xd9 || marker == 0xda || pos + 2 > size)
            return std::nullopt;

        if (isJpegFrameMarker (marker))
        {
            if (pos + 7 > size)
                return std::nullopt;

            return juce::Point<int> (bigEndian16 (d + pos + 5), bigEndian16 (d + pos + 3));
        }

        pos += (size_t) bigEndian16 (d + pos);
    }
}

/** Moves past one data sub-block; its length, or -1 when the bytes end first. */
int skipGifBlock (Bytes d, size_t size, size_t& pos)
{
    if (pos >= size)
        return -1;

    const int length = d[pos++];

    if (pos + (size_t) length > size)
        return -1;

    pos += (size_t) length;
    return length;
}

/** An extension after its '!': false when the bytes end inside it. The graphic control extension
    is read as one block and then blocks up to an empty one, as the decoder does. */
bool skipGifExtension (Bytes d, size_t size, size_t& pos)
{
    if (pos >= size)
        return false;

    if (d[pos++] == 0xf9 && skipGifBlock (d, size, pos) < 0)
        return false;

    int length = 0;

    do
        length = skipGifBlock (d, size, pos);
    while (length > 0);

    return length == 0;
}

/** The decoder allocates the first image descriptor's size (not the screen's), found after the
    palette and extensions; it passes over any other byte on the way. */
Size gifSize (Bytes d, size_t size)
{
    if (size < 13 || (std::memcmp (d, "GIF87a", 6) != 0 && std::memcmp (d, "GIF89a", 6) != 0)
        || littleEndian16 (d + 6) == 0 || littleEndian16 (d + 8) == 0)
        return std::nullopt;

    auto pos = (size_t) 13;

    if ((d[10] & 0x80) != 0)
        pos += 3 * (size_t) (2 << (d[10] & 7));

    while (pos < size && d[pos] != ';')
    {
        const auto introducer = d[pos++];

        if (introducer == '!')
        {
            if (! skipGifExtension (d, size, pos))
                return std::nullopt;
        }
        else if (introducer == ',')
        {
            if (pos + 9 > size)
                return std::nullopt;

            return juce::Point<int> (littleEndian16 (d + pos + 4), littleEndian16 (d + pos + 6));
        }
    }

    return std::nullopt;
}

} // namespace picture_from_outside

bool PictureBounds::allows (double width, double height) noexcept
{
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= (double) maxPixels;
}

std::optional<juce::Point<int>> readDeclaredPictureSize (const void* data, size_t size)
{
    using namespace picture_from_outside;

    if (data == nullptr)
        return std::nullopt;

    const auto* bytes = static_cast<Bytes> (data);

    if (auto found = pngSize (bytes, size))
        return found;

    if (auto found = jpegSize (bytes, size))
        return found;

    return gifSize (bytes, size);
}

juce::Image loadPictureFromOutside (const void* data, size_t size)
{
    const auto declared = readDeclaredPictureSize (data, size);

    if (! declared || ! PictureBounds::allows (declared->x, declared->y))
        return {};

    const auto* bytes = static_cast<picture_from_outside::Bytes> (data);

    if (picture_from_outside::pngSize (bytes, size))
        return decodePngFromOutside (data, size);

    // The toolkit's loaders for these two run the system's libraries unsafely; GIF is its own.
    if (picture_from_outside::jpegSize (bytes, size))
        return decodeJpegFromOutside (data, size);

    return juce::ImageFileFormat::loadFrom (data, size);
}

juce::Image loadPictureFileFromOutside (const juce::File& file)
{
    // Four bytes a pixel is more than any of the three formats stores for a picture in bounds.
    constexpr auto largestFile = (juce::int64) PictureBounds::maxPixels * 4;
    juce::MemoryBlock bytes;

    if (file.getSize() > largestFile || ! file.loadFileAsData (bytes))
        return {};

    return loadPictureFromOutside (bytes.getData(), bytes.getSize());
}

} // namespace vice
