/*
 * Checks the bitmap reader against files built in memory and against files written by ffmpeg. A
 * description of header, masks, palette and rows is turned into bytes, which are decoded and
 * compared pixel by pixel, or which must give an invalid image when the header does not hold
 * together. BmpReader::read is used for the refused bitmaps, while loadPicture is the wider
 * entrance that also decodes the toolkit's own formats such as PNG. The ffmpeg test needs that
 * program installed and compares two decodings of one bitmap.
 */
#include "TestMedia.h"

#include "video/media/BmpReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace video_test
{
namespace bmp_reader_test
{

using video::BmpReader;

/** A bitmap file written field by field, as the test case describes it. */
struct Bitmap
{
    // The cases name these fields in designated initialisers, which C++ accepts only in
    // declaration order, so moving a field breaks the cases that use it. The defaults describe a
    // plain 2 by 2 bitmap of 24 bits.
    std::uint32_t headerSize = 40;
    std::int32_t width = 2, height = 2;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0, coloursUsed = 0;
    std::vector<std::uint32_t> masks;   // red, green, blue (, alpha) after a 40-byte header or inside a later one
    std::vector<std::uint8_t> palette;  // stored entries, 4 bytes each (3 with the 12-byte header)
    std::vector<std::uint8_t> pixels;   // stored rows, padded by the case
    std::int64_t pixelOffsetShift = 0;  // moves the pixel offset from where the data begins

    std::vector<std::uint8_t> bytes() const
    {
        std::vector<std::uint8_t> out;
        // Writes the lowest byte first, as bitmap files store numbers: put (40, 4) appends 40, 0,
        // 0, 0.
        const auto put = [&out] (std::uint64_t value, int size) {
            for (int i = 0; i < size; ++i)
                out.push_back ((std::uint8_t) (value >> (8 * i)));
        };
        // The four masks follow the first 40 bytes of a later header, so a header has room for
        // them from 40 + 4 * 4 = 56 bytes on.
        const auto masksInside = headerSize >= 56;
        // Masks behind a 40-byte header are not counted in its size, so they push palette and
        // pixels back: three of them put the pixel offset at 14 + 40 + 12 = 66.
        const auto extraMasks = headerSize == 40 ? masks.size() * 4 : 0;
        // Computed as a signed number so that a case can shift it either way. Only the offset
        // field changes; the data stays where it is.
        const auto pixelOffset = (std::int64_t) (14 + headerSize + extraMasks + palette.size()) + pixelOffsetShift;
        out.push_back ('B');
        out.push_back ('M');
        put (14 + headerSize + extraMasks + palette.size() + pixels.size(), 4);
        put (0, 4);
        put ((std::uint64_t) pixelOffset, 4);
        put (headerSize, 4);
        // The 12-byte header holds 16-bit sizes and ends after the bit count, so it has no
        // compression, colour count or masks.
        if (headerSize == 12)
        {
            put ((std::uint16_t) width, 2);
            put ((std::uint16_t) height, 2);
            put (1, 2);
            put (bits, 2);
        }
        else
        {
            // A negative size keeps its two's complement bits: a height of -2, meaning rows stored
            // from the top, becomes fe ff ff ff.
            put ((std::uint32_t) width, 4);
            put ((std::uint32_t) height, 4);
            put (1, 2);
            put (bits, 2);
            put (compression, 4);
            put (pixels.size(), 4);
            put (2835, 4);
            put (2835, 4);
            put (coloursUsed, 4);
            put (0, 4);
            // All four places are filled, with 0 for a mask the case leaves out, so the fields
            // behind them keep their positions.
            for (size_t i = 0; masksInside && i < 4; ++i)
                put (i < masks.size() ? masks[i] : 0, 4);
            // Fills a later header up to its declared size, 68 zero bytes for one of 124. A
            // declared size of 20 adds nothing, as 40 bytes are already written.
            while (out.size() < 14 + headerSize)
                out.push_back (0);
            for (size_t i = 0; ! masksInside && i < masks.size(); ++i)
                put (masks[i], 4);
        }
        out.insert (out.end(), palette.begin(), palette.end());
        out.insert (out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

/** A pixel as straight alpha, red, green, blue. */
std::uint32_t argbAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

TEST (BmpReader, EachStoredLayoutGivesTheSamePicture)
{
    // The 2 × 2 picture of every case: red, green on top; blue, white below (for palettes: as listed).
    struct Case
    {
        const char* name;
        Bitmap bitmap;
        std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    // Entries are blue, green, red and an unused byte, so index 0 is red, 1 green, 2 blue and 3
    // white.
    const std::vector<std::uint8_t> bgrPalette = { 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0 };
    // Rows are stored from the bottom unless the height is negative, so the first half of the
    // pixels is usually the lower row; the empty comment marks the break. In the 16-bit case the
    // bytes 1f 00 make 0x001f, full blue at bottom left, and 00 7c make 0x7c00, full red at top
    // left. In the 4-bit case 0x23 holds index 2, then index 3. In the 1-bit case 0x40 begins with
    // the bits 0 and 1, so the lower row is black, then white.
    const Case cases[] = {
        { "24 bits, bottom-up, rows padded to four bytes",
          { .pixels = { 255, 0, 0, 255, 255, 255, 0, 0, /**/ 0, 0, 255, 0, 255, 0, 0, 0 } },
          0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff },
        { "32 bits, top-down: the unused byte is no alpha",
          { .height = -2, .bits = 32, .pixels = { 0, 0, 255, 0, 0, 255, 0, 0, /**/ 255, 0, 0, 0, 255, 255, 255, 0 } },
          0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff },
        { "32 bits with an alpha mask in a version 5 header",
          { .headerSize = 124, .height = -2, .bits = 32, .compression = 3, .masks = { 0xff0000, 0xff00, 0xff, 0xff000000 },
            .pixels = { 0, 0, 255, 255, 0, 255, 0, 128, /**/ 255, 0, 0, 0, 255, 255, 255, 255 } },
          0xffff0000, 0x8000fd00, 0x00000000, 0xffffffff }, // kept premultiplied: 255 at half alpha comes back as 253
        { "16 bits, five for each colour",
          { .bits = 16, .pixels = { 0x1f, 0x00, 0xff, 0x7f, /**/ 0x00, 0x7c, 0xe0, 0x03 } },
          0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff },
        { "16 bits, masks for 5, 6 and 5 after a plain header",
          { .bits = 16, .compression = 3, .masks = { 0xf800, 0x07e0, 0x001f }, .pixels = { 0x1f, 0x00, 0xff, 0xff, /**/ 0x00, 0xf8, 0xe0, 0x07 } },
          0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff },
        { "8 bits through a palette",
          { .bits = 8, .palette = bgrPalette, .pixels = { 2, 3, 0, 0, /**/ 0, 1, 0, 0 } },
          0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff },
        { "4 bits through a palette of four used colours",
          { .bits = 4, .coloursUsed = 4, .palette = bgrPalette, .pixels = { 0x23, 0, 0, 0, /**/ 0x01, 0, 0, 0 } },
          0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff },
        { "1 bit, the first pixel in the highest bit",
          { .bits = 1, .coloursUsed = 2, .palette = { 0, 0, 0, 0, 255, 255, 255, 0 }, .pixels = { 0x40, 0, 0, 0, /**/ 0x80, 0, 0, 0 } },
          0xffffffff, 0xff000000, 0xff000000, 0xffffffff },
        { "an index past a short palette is black",
          { .bits = 8, .coloursUsed = 1, .palette = { 255, 0, 0, 0 }, .pixels = { 0, 200, 0, 0, /**/ 255, 0, 0, 0 } },
          0xff000000, 0xff0000ff, 0xff0000ff, 0xff000000 },
        { "the oldest header, three-byte palette entries",
          { .headerSize = 12, .bits = 8, .palette = std::vector<std::uint8_t> (768, 0), .pixels = { 0, 0, 0, 0, 0, 0, 0, 0 } },
          0xff000000, 0xff000000, 0xff000000, 0xff000000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto bytes = c.bitmap.bytes();
        const auto image = BmpReader::loadPicture (bytes.data(), bytes.size());
        // A failed ASSERT leaves the whole test, so the cases after it do not run; the pixel
        // checks below let the loop go on.
        ASSERT_TRUE (image.isValid());
        ASSERT_EQ (2, image.getWidth());
        ASSERT_EQ (2, image.getHeight());
        EXPECT_EQ (c.topLeft, argbAt (image, 0, 0));
        EXPECT_EQ (c.topRight, argbAt (image, 1, 0));
        EXPECT_EQ (c.bottomLeft, argbAt (image, 0, 1));
        EXPECT_EQ (c.bottomRight, argbAt (image, 1, 1));
    }
}

TEST (BmpReader, HostileHeadersGiveNoPictureAndAllocateNothingLarge)
{
    const std::vector<std::uint8_t> rows (8, 0);
    struct Case
    {
        const char* name;
        Bitmap bitmap;
    };
    // Cases differ from the default bitmap only in the fields they name. The run-length case
    // carries a full palette of 256 * 4 bytes and two complete rows of 4, so only its compression
    // value speaks against it. The mask case ends right behind the header, at byte 54, where its
    // masks should begin. INT_MIN has no positive counterpart in an int, so negating it would
    // overflow.
    const Case cases[] = {
        { "pixel rows cut short", { .pixels = { 1, 2, 3 } } },
        { "a picture of ten billion pixels declared in a few bytes", { .width = 100000, .height = 100000, .pixels = rows } },
        { "the lowest height: its sign cannot be turned", { .height = INT_MIN, .pixels = rows } },
        { "no width", { .width = 0, .pixels = rows } },
        { "a negative width", { .width = -2, .pixels = rows } },
        { "run-length compression", { .bits = 8, .compression = 1, .palette = std::vector<std::uint8_t> (1024, 0), .pixels = rows } },
        { "an embedded JPEG", { .compression = 4, .pixels = rows } },
        { "a header size of no version", { .headerSize = 20, .pixels = rows } },
        { "2 bits a pixel", { .bits = 2, .pixels = rows } },
        { "no bits a pixel", { .bits = 0, .pixels = rows } },
        { "a palette of 256 entries that is not there", { .bits = 8, .pixels = rows } },
        { "masks that run past the end", { .bits = 32, .compression = 3 } },
        { "pixels said to begin past the end", { .pixels = rows, .pixelOffsetShift = 1 << 30 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto bytes = c.bitmap.bytes();
        EXPECT_FALSE (BmpReader::read (bytes.data(), bytes.size()).isValid());
    }
    // Two bytes match the signature but end before the file header does, so no field may be read
    // from them.
    const std::uint8_t justTheMagic[] = { 'B', 'M' };
    EXPECT_FALSE (BmpReader::read (justTheMagic, sizeof (justTheMagic)).isValid());
    EXPECT_FALSE (BmpReader::read (nullptr, 0).isValid());
    const std::uint8_t junk[] = { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e' };
    EXPECT_FALSE (BmpReader::loadPicture (junk, sizeof (junk)).isValid());
}

TEST (BmpReader, TheToolkitsFormatsStillDecodeThroughTheSameDoor)
{
    juce::Image picture (juce::Image::RGB, 3, 2, true);
    // The marked pixel is in the last column of the last row, so a picture mirrored either way
    // would fail the check below.
    picture.setPixelAt (2, 1, juce::Colours::blue);
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, png));
    const auto decoded = BmpReader::loadPicture (png.getData(), png.getDataSize());
    ASSERT_TRUE (decoded.isValid());
    EXPECT_EQ (3, decoded.getWidth());
    EXPECT_EQ (0xff0000ffu, argbAt (decoded, 2, 1));
}

TEST (BmpReader, BitmapsOfAnotherEncoderShowWhatItsOwnDecoderShows)
{
    // The encoder's test picture, 7 × 3 (rows need padding), in each layout it writes, decoded
    // here and by the encoder's own decoder (into a PNG). It widens 5 and 6 bits a colour by
    // repeating bits, which may differ from an exact scaling by one; 4 bits it only shifts, which
    // leaves white at 240 where this reader scales to 255.
    TestMedia media;
    // Both files pass through here: the PNG is decoded by the toolkit and the BMP by the reader
    // under test.
    const auto decode = [] (const juce::File& file) {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return BmpReader::loadPicture (bytes.getData(), bytes.getSize());
    };
    // Tolerance is per colour channel. Five bits holding 3 become 24 when bits are repeated, while
    // 3 * 255 / 31 is 24.7 and rounds to 25, hence 1.
    const struct { const char* format; int tolerance; } cases[] = {
        { "bgr24", 0 }, { "bgra", 0 }, { "rgb565le", 1 }, { "rgb555le", 1 }, { "rgb444le", 15 }, { "pal8", 0 }, { "monow", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.format);
        const auto bmp = media.file (juce::String (c.format) + ".bmp"), png = media.file (juce::String (c.format) + ".png");
        TestMedia::run ({ "ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=s=7x3", "-frames:v", "1", "-pix_fmt", c.format,
                          bmp.getFullPathName() });
        // The reference is made from the bitmap just written, not from the test source again, so
        // what the layout lost in colour is lost on both sides.
        TestMedia::run ({ "ffmpeg", "-loglevel", "error", "-y", "-i", bmp.getFullPathName(), "-pix_fmt", "rgb24", png.getFullPathName() });
        const auto reference = decode (png), picture = decode (bmp);
        ASSERT_TRUE (reference.isValid()) << "ffmpeg made no picture";
        ASSERT_TRUE (picture.isValid());
        // Checked before the loops, which take the size of 7 by 3 for granted.
        ASSERT_EQ (reference.getBounds(), picture.getBounds());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x)
            {
                const auto expected = reference.getPixelAt (x, y), actual = picture.getPixelAt (x, y);
                EXPECT_NEAR (expected.getRed(), actual.getRed(), c.tolerance) << x << "," << y;
                EXPECT_NEAR (expected.getGreen(), actual.getGreen(), c.tolerance) << x << "," << y;
                EXPECT_NEAR (expected.getBlue(), actual.getBlue(), c.tolerance) << x << "," << y;
                // The source is opaque, so bgra must come out opaque too.
                EXPECT_EQ (255, actual.getAlpha()) << x << "," << y;
            }
    }
}

} // namespace bmp_reader_test
} // namespace video_test
