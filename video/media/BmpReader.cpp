/*
 * Turns the bytes of a bitmap file into a premultiplied ARGB picture. readLayout first reduces the
 * headers to a Layout: size, row order, channel masks and the places of palette and pixels. read
 * then tests that layout against the supported depths, the size bounds and the bytes present, and
 * only afterwards allocates the image and has decodeRow fill it line by line. decodeRow checks no
 * offsets itself, so those tests must come first.
 */
#include "video/media/BmpReader.h"

#include "base/vice/PictureFromOutside.h"

#include <algorithm>
#include <array>
#include <optional>
#include <bit>
#include <cstdint>

namespace video
{

namespace bmp_reader
{
constexpr size_t fileHeaderSize = 14;
constexpr std::uint32_t coreHeaderSize = 12, infoHeaderSize = 40;
constexpr std::uint32_t uncompressed = 0, bitFields = 3, alphaBitFields = 6;
/** Masks are stored red, green, blue, alpha; channels are kept blue, green, red, alpha. */
constexpr std::array<size_t, 4> storedMaskOrder { 2, 1, 0, 3 };

/** Little-endian fields at checked offsets: a read past the end answers nothing. */
class Bytes
{
public:
    // Keeps only the pointer: the data must outlive this object.
    Bytes (const void* data, size_t size) : bytes (static_cast<const std::uint8_t*> (data)), length (size) {}

    std::optional<std::uint32_t> u32 (size_t offset) const
    {
        // Comparing what remains, rather than offset + 4, cannot wrap around. With 10 bytes,
        // offset 6 reads bytes 6 to 9, while offset 7 leaves three and answers nothing.
        if (offset > length || length - offset < 4)
            return std::nullopt;
        return (std::uint32_t) bytes[offset] | (std::uint32_t) bytes[offset + 1] << 8 | (std::uint32_t) bytes[offset + 2] << 16
             | (std::uint32_t) bytes[offset + 3] << 24;
    }

    std::optional<std::uint16_t> u16 (size_t offset) const
    {
        if (offset > length || length - offset < 2)
            return std::nullopt;
        return (std::uint16_t) (bytes[offset] | bytes[offset + 1] << 8);
    }

    bool holds (size_t offset, std::uint64_t count) const { return offset <= length && count <= length - offset; }
    // Unchecked: the caller must have proved the range with holds.
    const std::uint8_t* at (size_t offset) const { return bytes + offset; }

private:
    const std::uint8_t* bytes;
    size_t length;
};

/** One colour channel kept under a bit mask, scaled to 0..255. */
struct Channel
{
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t maximum = 0;

    // A zero mask is kept apart because its trailing zero count would be 32, an undefined shift
    // for a 32-bit value. Mask 0x7c00 gives shift 10 and maximum 31. The maximum uses the shift,
    // so the fields must stay declared in this order.
    explicit Channel (std::uint32_t bits = 0)
        : mask (bits), shift (bits != 0 ? std::countr_zero (bits) : 0), maximum (bits >> shift)
    {
    }

    std::uint8_t operator() (std::uint32_t pixel, std::uint8_t whenAbsent) const
    {
        if (maximum == 0)
            return whenAbsent;
        // Value 16 of a maximum of 31 becomes 16 * 255 / 31 = 131. The product is 64-bit because a
        // mask may be up to 32 bits wide.
        return (std::uint8_t) ((std::uint64_t) ((pixel & mask) >> shift) * 255 / maximum);
    }
};

// What decoding needs from the headers. Offsets count from the start of the file, and a channel
// left at its default has no mask and reads as absent.
struct Layout
{
    std::int64_t width = 0, height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::array<Channel, 4> channels; // blue, green, red, alpha
    size_t paletteOffset = 0, paletteEntries = 0, paletteEntrySize = 4;
    size_t pixelOffset = 0;
};

std::optional<Layout> readLayout (const Bytes& bytes)
{
    // The second header opens with its own size, which tells the versions apart.
    const auto headerSize = bytes.u32 (fileHeaderSize);
    const auto pixelOffset = bytes.u32 (10);
    if (! headerSize || ! pixelOffset)
        return std::nullopt;
    Layout layout;
    layout.pixelOffset = *pixelOffset;
    std::uint32_t compression = uncompressed, coloursUsed = 0;
    if (*headerSize == coreHeaderSize)
    {
        // The oldest header has unsigned 16-bit sizes, so its rows are always bottom-up, and its
        // palette entries have three bytes instead of four.
        const auto width = bytes.u16 (18), height = bytes.u16 (20), bits = bytes.u16 (24);
        if (! width || ! height || ! bits)
            return std::nullopt;
        layout.width = *width;
        layout.height = *height;
        layout.bitsPerPixel = *bits;
        layout.paletteEntrySize = 3;
    }
    else if (*headerSize >= infoHeaderSize)
    {
        const auto width = bytes.u32 (18), height = bytes.u32 (22), method = bytes.u32 (30), used = bytes.u32 (46);
        const auto bits = bytes.u16 (28);
        if (! width || ! height || ! bits || ! method || ! used)
            return std::nullopt;
        layout.width = (std::int32_t) *width;
        // Widened before the sign is turned, since -2147483648 has no positive 32-bit counterpart.
        // A stored height of -480 means 480 rows, top row first.
        const auto signedHeight = (std::int64_t) (std::int32_t) *height;
        layout.topDown = signedHeight < 0;
        layout.height = signedHeight < 0 ? -signedHeight : signedHeight;
        layout.bitsPerPixel = *bits;
        compression = *method;
        coloursUsed = *used;
    }
    else
        return std::nullopt;

    if (compression != uncompressed && compression != bitFields && compression != alphaBitFields)
        return std::nullopt;
    if (compression != uncompressed)
    {
        // Masks follow a plain info header, or sit inside the later header versions.
        const auto masksAt = fileHeaderSize + infoHeaderSize;
        // Headers of 56 bytes or more have room for an alpha mask. With three masks the alpha
        // channel stays absent and the picture is opaque.
        const auto count = compression == alphaBitFields || *headerSize >= 56 ? 4 : 3;
        for (int i = 0; i < count; ++i)
        {
            const auto mask = bytes.u32 (masksAt + 4 * (size_t) i);
            if (! mask)
                return std::nullopt;
            layout.channels[storedMaskOrder[(size_t) i]] = Channel (*mask);
        }
    }
    else if (layout.bitsPerPixel == 16)
        layout.channels = { Channel (0x001f), Channel (0x03e0), Channel (0x7c00), Channel() };
    else if (layout.bitsPerPixel == 24 || layout.bitsPerPixel == 32)
        layout.channels = { Channel (0xff), Channel (0xff00), Channel (0xff0000), Channel() };

    if (layout.bitsPerPixel <= 8)
    {
        const auto fullPalette = (size_t) 1 << layout.bitsPerPixel;
        // A count of 0 stands for the full palette, and larger counts are capped: 1000 colours at
        // 4 bits become 16.
        layout.paletteEntries = coloursUsed == 0 || coloursUsed > fullPalette ? fullPalette : coloursUsed;
        // After a 40-byte header the palette starts at byte 54; pixels starting at 118 then leave
        // room for 64 / 4 = 16 entries.
        layout.paletteOffset = fileHeaderSize + *headerSize;
        // Writers that leave the count at 0 may still store fewer entries than the depth allows:
        // the palette is what lies between the header and the pixels.
        if (layout.pixelOffset > layout.paletteOffset)
            layout.paletteEntries = std::min (layout.paletteEntries, (layout.pixelOffset - layout.paletteOffset) / layout.paletteEntrySize);
        // decodeRow relies on this test: it compares an index with paletteEntries only, not with
        // the end of the bytes.
        if (layout.paletteEntries == 0 || ! bytes.holds (layout.paletteOffset, (std::uint64_t) layout.paletteEntries * layout.paletteEntrySize))
            return std::nullopt;
    }
    return layout;
}

// readLayout lets odd depths such as 2 through; they stop here, so decodeRow meets only depths
// that divide a byte evenly or fill whole bytes.
bool supported (const Layout& layout)
{
    switch (layout.bitsPerPixel)
    {
        case 1: case 4: case 8: case 16: case 24: case 32: return true;
        default: return false;
    }
}

/** Bytes of one stored row: whole pixels padded to four bytes. */
std::uint64_t rowBytes (const Layout& layout)
{
    // Five pixels of 24 bits: (120 + 31) / 32 * 4 = 16, that is 15 bytes and one of padding.
    return ((std::uint64_t) layout.width * (std::uint64_t) layout.bitsPerPixel + 31) / 32 * 4;
}

// The row must hold rowBytes bytes and out must have room for width pixels.
void decodeRow (const Bytes& bytes, const Layout& layout, const std::uint8_t* row, juce::PixelARGB* out)
{
    const auto bits = layout.bitsPerPixel;
    for (std::int64_t x = 0; x < layout.width; ++x, ++out)
    {
        if (bits <= 8)
        {
            const auto bitIndex = (std::uint64_t) x * (std::uint64_t) bits;
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12: byte
            // 1, shift 8 - 4 - 4 = 0, the low half.
            const auto index = (size_t) ((row[bitIndex / 8] >> (8 - bits - (int) (bitIndex % 8))) & ((1 << bits) - 1));
            // An index past a short palette shows black rather than reading beyond it.
            const auto* entry = index < layout.paletteEntries ? bytes.at (layout.paletteOffset + index * layout.paletteEntrySize) : nullptr;
            *out = entry != nullptr ? juce::PixelARGB (255, entry[2], entry[1], entry[0]) : juce::PixelARGB (255, 0, 0, 0);
            continue;
        }
        const auto* p = row + x * (bits / 8);
        // Joined lowest byte first, as the masks expect: bytes 0x10, 0x20, 0x30 give 0x302010,
        // whose blue is 0x10.
        std::uint32_t pixel = 0;
        for (int i = 0; i < bits / 8; ++i)
            pixel |= (std::uint32_t) p[i] << (8 * i);
        const auto& c = layout.channels;
        *out = juce::PixelARGB (c[3] (pixel, 255), c[2] (pixel, 255), c[1] (pixel, 255), c[0] (pixel, 255));
        out->premultiply(); // the toolkit keeps ARGB pictures premultiplied
    }
}
} // namespace bmp_reader

bool BmpReader::looksLikeBmp (const void* data, size_t size) noexcept
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    return size >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

juce::Image BmpReader::read (const void* data, size_t size)
{
    using namespace bmp_reader;
    // The null test must stay first, because looksLikeBmp reads the data.
    if (data == nullptr || ! looksLikeBmp (data, size))
        return {};
    const Bytes bytes (data, size);
    const auto layout = readLayout (bytes);
    if (! layout || ! supported (*layout) || ! vice::PictureBounds::allows ((double) layout->width, (double) layout->height))
        return {};
    const auto stride = rowBytes (*layout);
    // One test covers all rows, so the loop needs none. It counts the last row's padding too: a
    // file cut short there is refused.
    if (! bytes.holds (layout->pixelOffset, stride * (std::uint64_t) layout->height))
        return {};

    // The image is not cleared, as each pixel gets written below. ARGB in a software image is what
    // makes the cast to PixelARGB valid.
    juce::Image picture (juce::Image::ARGB, (int) layout->width, (int) layout->height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < picture.getHeight(); ++y)
    {
        const auto storedRow = layout->topDown ? (std::uint64_t) y : (std::uint64_t) (layout->height - 1 - y);
        decodeRow (bytes, *layout, bytes.at (layout->pixelOffset + (size_t) (storedRow * stride)),
                   reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y)));
    }
    return picture;
}

juce::Image BmpReader::loadPicture (const void* data, size_t size)
{
    // The first two bytes decide alone: a "BM" file that read refuses is not tried with the other
    // decoders.
    return looksLikeBmp (data, size) ? read (data, size) : vice::loadPictureFromOutside (data, size);
}

} // namespace video
