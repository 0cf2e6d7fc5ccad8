/*
 * Builds PNG, JPEG and GIF byte strings by hand and checks the size vice::readDeclaredPictureSize
 * finds in them, without a full picture behind the headers. The helpers return Bytes fragments
 * that operator+ joins into a table of cases, where an empty optional stands for no readable size.
 * Further tests check the limits of vice::PictureBounds and that vice::loadPictureFromOutside
 * applies them before it returns an image. The last test feeds that loader damaged and shortened
 * copies of a real JPEG.
 */
#include "base/vice/PictureFromOutside.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace picture_from_outside_test
{

using Bytes = std::vector<juce::uint8>;

// Takes the left side by value, so a chain of fragments grows one temporary from left to right.
// Bytes is only an alias of a std::vector, so argument lookup does not search this namespace: code
// outside it needs the using directive to find this operator.
Bytes operator+ (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// Copies up to, but not including, the terminating zero.
Bytes text (const char* s)
{
    return Bytes (s, s + std::strlen (s));
}

// Gives 33 bytes: signature, chunk length 13, chunk type, the two sides with the high byte first,
// then the remaining header fields and a checksum left at zero. A width of 100000 is 0x000186a0
// and is stored as 0, 1, 0x86, 0xa0.
Bytes pngHeader (juce::uint32 width, juce::uint32 height, const char* firstChunk = "IHDR")
{
    auto be = [] (juce::uint32 v) { return Bytes { (juce::uint8) (v >> 24), (juce::uint8) (v >> 16), (juce::uint8) (v >> 8), (juce::uint8) v }; };
    return Bytes { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13 } + text (firstChunk) + be (width) + be (height)
           + Bytes { 8, 6, 0, 0, 0, 0, 0, 0, 0 };
}

/** A frame header of the marker (0xc0 baseline, 0xc2 progressive). */
Bytes jpegFrame (int marker, int width, int height)
{
    // The length 11 counts its own two bytes and the nine after them. Height comes before width,
    // high byte first: 640 x 480 is stored as 1, 0xe0, 2, 0x80.
    return { 0xff, (juce::uint8) marker, 0, 11, 8, (juce::uint8) (height >> 8), (juce::uint8) height,
             (juce::uint8) (width >> 8), (juce::uint8) width, 1, 1, 0x11, 0 };
}

const Bytes jpegStart { 0xff, 0xd8 };
const Bytes jpegApp { 0xff, 0xe0, 0, 6, 'J', 'F', 'I', 'F' };

// GIF stores numbers low byte first. Bit 7 of the flags announces a palette and the low three bits
// n give it 2^(n+1) entries of three bytes, so 0x81 must be followed by 4 * 3 = 12 bytes, which
// the palette case adds as Bytes (12, 0).
Bytes gifStart (int screenWidth, int screenHeight, juce::uint8 flags = 0)
{
    return text ("GIF89a") + Bytes { (juce::uint8) screenWidth, (juce::uint8) (screenWidth >> 8),
                                     (juce::uint8) screenHeight, (juce::uint8) (screenHeight >> 8), flags, 0, 0 };
}

// The four zeros are the left and top offsets; the last zero means that no local palette follows.
Bytes gifImage (int width, int height)
{
    return { ',', 0, 0, 0, 0, (juce::uint8) width, (juce::uint8) (width >> 8), (juce::uint8) height, (juce::uint8) (height >> 8), 0 };
}

} // namespace picture_from_outside_test

TEST (PictureFromOutside, TheDeclaredSizeIsReadAsEachDecoderReadsIt)
{
    using namespace picture_from_outside_test;
    const std::optional<juce::Point<int>> none;

    // The text in what is printed when a row fails, as the rows share one expectation. A side
    // above the int range counts as the largest int for both sides, so 0xffffffff x 1 is not
    // mistaken for a small or negative size.
    struct Row { const char* what; Bytes bytes; std::optional<juce::Point<int>> size; };
    const Row rows[] = {
        { "png", pngHeader (100000, 100000), juce::Point<int> (100000, 100000) },
        { "png past int", pngHeader (0xffffffff, 1), juce::Point<int> (std::numeric_limits<int>::max(), std::numeric_limits<int>::max()) },
        { "png other first chunk", pngHeader (2, 3, "IDAT"), none },
        { "png cut short", Bytes { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0 }, none },
        { "jpeg", jpegStart + jpegApp + jpegFrame (0xc0, 640, 480), juce::Point<int> (640, 480) },
        { "jpeg progressive", jpegStart + jpegFrame (0xc2, 65000, 65000), juce::Point<int> (65000, 65000) },
        { "jpeg stray and fill bytes", jpegStart + Bytes { 1, 2, 3, 0xff, 0xff } + jpegFrame (0xc1, 7, 9), juce::Point<int> (7, 9) },
        { "jpeg restart marker", jpegStart + Bytes { 0xff, 0xd0 } + jpegFrame (0xc0, 7, 9), juce::Point<int> (7, 9) },
        { "jpeg huffman table is no frame", jpegStart + Bytes { 0xff, 0xc4, 0, 2 } + jpegFrame (0xc0, 7, 9), juce::Point<int> (7, 9) },
        { "jpeg scan first", jpegStart + Bytes { 0xff, 0xda, 0, 2 } + jpegFrame (0xc0, 7, 9), none },
        { "jpeg cut short", jpegStart + Bytes { 0xff, 0xc0, 0, 11, 8 }, none },
        { "gif first image, not the screen", gifStart (1, 1) + gifImage (65535, 65535), juce::Point<int> (65535, 65535) },
        { "gif palette and extensions first", gifStart (1, 1, 0x81) + Bytes (12, 0) + Bytes { '!', 0xf9, 4, 1, 0, 0, 0, 0, '!', 0xfe, 2, 'h', 'i', 0, 7 }
                                                  + gifImage (300, 200), juce::Point<int> (300, 200) },
        { "gif trailer first", gifStart (1, 1) + Bytes { ';' } + gifImage (300, 200), none },
        { "gif empty screen", gifStart (0, 1) + gifImage (3, 3), none },
        { "gif extension cut short", gifStart (1, 1) + Bytes { '!', 0xfe, 9, 'x' }, none },
        { "text", text ("<svg/>"), none },
    };

    for (const auto& row : rows)
        EXPECT_EQ (vice::readDeclaredPictureSize (row.bytes.data(), row.bytes.size()), row.size) << row.what;

    // A null pointer gives no size even when the length claims ten bytes.
    EXPECT_EQ (vice::readDeclaredPictureSize (nullptr, 10), none);
}

TEST (PictureFromOutside, OnlyPicturesWithinTheBoundsAreDecoded)
{
    // The side limit is inclusive: maxSide passes and maxSide + 1 fails, even with only one pixel
    // on the other side. An empty side is refused as well.
    EXPECT_TRUE (vice::PictureBounds::allows (7680, 4320));
    EXPECT_TRUE (vice::PictureBounds::allows (vice::PictureBounds::maxSide, 1));
    EXPECT_FALSE (vice::PictureBounds::allows (vice::PictureBounds::maxSide + 1, 1));
    EXPECT_FALSE (vice::PictureBounds::allows (16384, 16384));
    EXPECT_FALSE (vice::PictureBounds::allows (0, 5));

    // Encoding a real image first shows that the bounds let an ordinary picture through.
    juce::Image image (juce::Image::ARGB, 5, 4, true);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (image, png);
    const auto decoded = vice::loadPictureFromOutside (png.getData(), png.getDataSize());
    ASSERT_TRUE (decoded.isValid());
    EXPECT_EQ (decoded.getBounds(), juce::Rectangle<int> (5, 4));

    // These 33 bytes declare 100000 * 100000, or ten thousand million, pixels. The result must be
    // an invalid image.
    const auto bomb = picture_from_outside_test::pngHeader (100000, 100000);
    EXPECT_FALSE (vice::loadPictureFromOutside (bomb.data(), bomb.size()).isValid());
    EXPECT_FALSE (vice::loadPictureFromOutside ("not a picture", 13).isValid());
}

namespace picture_from_outside_test
{

/** A small photograph-like JPEG: a gradient with detail, so that every table and scan matters. */
juce::MemoryBlock smallJpeg()
{
    // The image is not cleared on creation because the loops write all pixels. The largest channel
    // value is 63 * 4 = 252, so no cast wraps round.
    juce::Image image (juce::Image::RGB, 64, 64, false);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 4), (juce::uint8) (y * 4), (juce::uint8) ((x ^ y) * 4)));

    juce::MemoryOutputStream jpeg;
    juce::JPEGImageFormat().writeImageToStream (image, jpeg);
    return jpeg.getMemoryBlock();
}

} // namespace picture_from_outside_test

// The system's libjpeg must never return from a fatal error: with the toolkit's reader, about one
// in fifteen of these copies wrote past a stack buffer and took the process down.
TEST (PictureFromOutside, DamagedJpegsAreRefusedOrDecodedWhole)
{
    const auto original = picture_from_outside_test::smallJpeg();
    // The undamaged picture has to decode first; otherwise the refusals below would prove nothing.
    const auto decoded = vice::loadPictureFromOutside (original.getData(), original.getSize());
    ASSERT_TRUE (decoded.isValid());
    EXPECT_EQ (decoded.getBounds(), juce::Rectangle<int> (64, 64));

    // The fixed seed repeats the same damage in each run, so a failing copy number can be
    // reproduced.
    juce::Random random (54);
    int refused = 0;

    for (int copy = 0; copy < 300; ++copy)
    {
        // A fresh copy per round keeps damage from adding up. One to eight single bits are
        // flipped: nextInt (8) gives 0 to 7, and the loop runs once more than that.
        auto damaged = original;
        auto* bytes = static_cast<juce::uint8*> (damaged.getData());
        for (int flips = 1 + random.nextInt (8); --flips >= 0;)
            bytes[random.nextInt ((int) damaged.getSize())] ^= (juce::uint8) (1 << random.nextInt (8));

        const auto image = vice::loadPictureFromOutside (damaged.getData(), damaged.getSize());
        refused += image.isValid() ? 0 : 1;

        // Flips may hit the stored size itself, so the check limits the area instead of asking for
        // 64 x 64. A height changed to 320 gives 64 * 320 = 20480 pixels, well below the limit of
        // 1048576.
        if (image.isValid())
            EXPECT_LE (image.getWidth() * image.getHeight(), 64 * 64 * 256) << copy;
    }

    // At least one refusal shows that the damage reached parts the decoder depends on.
    EXPECT_GT (refused, 0);

    struct Row { const char* what; size_t keep; };
    // A shortened file may be refused or decoded, but a decoded one must keep the full 64 x 64
    // size and not shrink to the part that was present.
    for (const Row& row : { Row { "header only", 2 }, Row { "cut in the tables", 200 }, Row { "cut in the scan", original.getSize() / 2 } })
    {
        const auto image = vice::loadPictureFromOutside (original.getData(), row.keep);
        if (image.isValid())
            EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (64, 64)) << row.what;
    }
}
