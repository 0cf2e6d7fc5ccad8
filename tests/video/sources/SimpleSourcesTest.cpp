/*
 * Drives the empty, image and noise sources as a slot does: the factory opens each one on the test
 * thread, while loading, updating, events and texture reads run on the render thread. The
 * fixture's make() keeps every source it gets in one vector, so tests work with plain pointers
 * that stay valid until that vector shrinks. Expected pixels are given as bytes in the order blue,
 * green, red, alpha, as the read-back delivers them. Input files are written into a temporary
 * folder of the fixture's own, including a hand-built PNG and a hand-built bitmap.
 */
#include "../core/CoreFixture.h"
#include "TextureReadBack.h"

#include "video/sources/SourceEmpty.h"
#include "video/sources/SourceImage.h"
#include "video/sources/SourceKinds.h"
#include "video/sources/SourceNoise.h"

#include <juce_graphics/juce_graphics.h>

#include <cstring>

namespace video_test
{
namespace simple_sources_test
{

using video::Source;

/** A PNG file of a few bytes whose header declares a picture of width × height. */
juce::MemoryBlock pngDeclaring (std::uint32_t width, std::uint32_t height)
{
    // The CRC-32 that PNG chunks carry: it starts from all ones, takes the bits lowest first and
    // is inverted at the end. A wrong checksum could get the file refused before its declared size
    // is even looked at.
    const auto crc = [] (const std::uint8_t* data, size_t size) {
        std::uint32_t c = 0xffffffffu;
        for (size_t i = 0; i < size; ++i)
        {
            c ^= data[i];
            // 0u - (c & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial
            // is mixed in without a branch.
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    // PNG stores its numbers with the highest byte first: 60000 is 0xea60 and becomes 00 00 ea 60.
    const auto bigEndian = [] (std::uint8_t* at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            at[i] = (std::uint8_t) (value >> (24 - 8 * i));
    };
    // Eight bytes of signature, 25 for the header chunk (length, type, 13 bytes of data, checksum)
    // and 12 for the end chunk: 45 in all. The bytes not listed start as zero, which leaves
    // compression, filter and interlace at 0. There is no chunk of pixel data.
    std::uint8_t bytes[8 + 25 + 12] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R' };
    bigEndian (bytes + 16, width);
    bigEndian (bytes + 20, height);
    bytes[24] = 8; // bit depth
    bytes[25] = 6; // RGBA
    // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12. The end chunk has no data, so its checksum covers just the four letters.
    bigEndian (bytes + 29, crc (bytes + 12, 17));
    const std::uint8_t end[] = { 0, 0, 0, 0, 'I', 'E', 'N', 'D' };
    std::memcpy (bytes + 33, end, 8);
    bigEndian (bytes + 41, crc (bytes + 37, 4));
    return { bytes, sizeof (bytes) };
}

/** The simple kinds, made by the factory as a pad's uri asks, loaded and updated on the render
    thread of a running core. */
class SimpleSourcesTest : public CoreTest
{
protected:
    // The makers are in place before the core starts, so a test's first make() finds both ready.
    void SetUp() override
    {
        video::SourceKinds::setMakers (video::SourceKinds::builtIn()); // as the program has them
        startAndWaitUntilReady();
    }

    void TearDown() override
    {
        // The sources are destroyed on the render thread, where they were loaded. Left to the
        // vector's own destructor, they would go on the test thread.
        onRenderThread ([this] { sources.clear(); });
        folder.deleteRecursively();
    }

    /** The factory's source for the uri, opened on this thread (as a slot load) and loaded on the
        render thread; null when the factory gives none. */
    Source* make (const std::string& uri, bool* loaded = nullptr)
    {
        auto* source = Source::createForUri (uri, false, true, false, nullptr, nullptr, nullptr);
        if (source == nullptr)
            return nullptr;
        // The vector owns the source before load() runs, so one that fails to load is still
        // cleaned up. The flag behind loaded is written only when there is a source.
        sources.emplace_back (source);
        onRenderThread ([&] {
            const bool ok = source->load (uri);
            if (loaded != nullptr)
                *loaded = ok;
        });
        return source;
    }

    // Reads the whole texture back, four bytes a pixel. It relies on onRenderThread returning
    // after the lambda has run, since the lambda fills a local.
    std::vector<std::uint8_t> pixelsOf (Source& source)
    {
        std::vector<std::uint8_t> pixels;
        onRenderThread ([&] { pixels = readTexture (source.getTextureName()); });
        return pixels;
    }

    // Writes a PNG of one colour and returns its full path, ready to serve as a uri. The stream
    // closes as the function returns, so the file is complete before a source opens it.
    std::string writeImage (const juce::String& name, juce::Colour colour, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), colour);
        const auto file = pictures.getChildFile (name);
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        return file.getFullPathName().toStdString();
    }

    juce::File pictures = test_support::createUniqueTempFolder ("video-pictures-");
    // In the order of the make() calls: the tests reach a source by index or as the last one.
    std::vector<std::unique_ptr<Source>> sources;
};

// The colour cases run in sequence on one source, so a refused event is seen to leave the colour
// of the row before it.
TEST_F (SimpleSourcesTest, EmptySourcesAreNumberedAndTakeTheirColourFromTheColorEvent)
{
    const auto* first = make ("");
    const auto* second = make ("");
    ASSERT_NE (nullptr, second);
    EXPECT_EQ ("SourceEmpty", first->getTypeName());
    // Skips 11 characters, the length of "SourceEmpty", and reads the number behind them. Just the
    // difference between two neighbours is checked, so it does not matter how many were numbered
    // earlier.
    const auto number = [] (const Source* s) { return std::stoi (s->getTextureName().substr (11)); };
    EXPECT_EQ (number (first) + 1, number (second));
    EXPECT_EQ (0, first->getTextureFiltering());
    // Goes through the vector because first points to a const source. The last pixel is compared:
    // opaque black before any event.
    const auto black = pixelsOf (*sources[0]);
    ASSERT_FALSE (black.empty());
    EXPECT_EQ ((std::vector<std::uint8_t> { 0, 0, 0, 255 }), std::vector<std::uint8_t> (black.end() - 4, black.end()));

    auto& empty = *sources[1];
    // The event's four values are alpha, blue, green and red in that order, while the expected
    // bytes are blue, green, red, alpha.
    struct Case { const char* name; double a, b, c, d; bool handled; std::vector<std::uint8_t> bgra; };
    // In the third row 255.4 rounds to 255 for alpha, 1.6 to 2 for blue, 256 is 0x100 and keeps 0
    // for green, and -1 keeps 255 for red. In the last row only red's 7 is usable.
    const Case cases[] = {
        { "color", 0, 0, 0, 0, true, { 0, 0, 0, 0 } },              // fully transparent black
        { "color", 255, 0, 0, 255, true, { 0, 0, 255, 255 } },      // opaque red
        { "color", 255.4, 1.6, 256, -1, true, { 2, 0, 255, 255 } }, // rounded, then the low 8 bits
        { "colour", 255, 255, 255, 255, false, { 2, 0, 255, 255 } },
        { "color", std::nan (""), 1e300, -1e300, 7, true, { 0, 0, 7, 0 } }, // no number: 0
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bool handled = false;
        onRenderThread ([&] { handled = empty.handleEvent (c.name, c.a, c.b, c.c, c.d); });
        EXPECT_EQ (c.handled, handled);
        const auto pixels = pixelsOf (empty);
        // The texture stays 80 × 45 whatever the colour; its last pixel stands for the rest.
        ASSERT_EQ ((size_t) 80 * 45 * 4, pixels.size());
        EXPECT_EQ (c.bgra, std::vector<std::uint8_t> (pixels.end() - 4, pixels.end()));
    }
}

TEST_F (SimpleSourcesTest, AnImageFileIsShownAtItsSizeAndHostileFilesGiveNoPicture)
{
    bool loaded = false;
    // Neither 33 nor 17 is a power of two, so a size rounded up would show in the width, the
    // height or the 2244 bytes read back.
    auto* image = make (writeImage ("red.png", juce::Colours::red, 33, 17), &loaded);
    ASSERT_NE (nullptr, image);
    EXPECT_TRUE (loaded);
    EXPECT_EQ ("SourceImage", image->getTypeName());
    EXPECT_EQ (33, image->getWidth());
    EXPECT_EQ (17, image->getHeight());
    const auto pixels = pixelsOf (*image);
    ASSERT_EQ ((size_t) 33 * 17 * 4, pixels.size());
    EXPECT_EQ ((std::vector<std::uint8_t> { 0, 0, 255, 255 }), std::vector<std::uint8_t> (pixels.begin(), pixels.begin() + 4));

    // A second slot with the same file has its own texture.
    bool loadedAgain = false;
    auto* again = make (image->getUri(), &loadedAgain);
    EXPECT_TRUE (loadedAgain);
    EXPECT_NE (image->getTextureName(), again->getTextureName());

    // Each of these fails for a reason of its own: undecodable content, no content, a directory in
    // place of a file, and a declared size far beyond the data.
    pictures.getChildFile ("text.png").replaceWithText ("not a picture");
    pictures.getChildFile ("empty.jpg").create();
    pictures.getChildFile ("folder.png").createDirectory();
    pictures.getChildFile ("bomb.png").replaceWithData (pngDeclaring (60000, 60000).getData(), 45);
    // A red.png does exist in the pictures folder by now, so the relative name also shows that
    // this folder is not searched for it.
    const juce::String cases[] = {
        pictures.getChildFile ("text.png").getFullPathName(),
        pictures.getChildFile ("empty.jpg").getFullPathName(),
        pictures.getChildFile ("missing.png").getFullPathName(),
        pictures.getChildFile ("folder.png").getFullPathName(),
        pictures.getChildFile ("bomb.png").getFullPathName(), // 14 GB declared in 45 bytes
        "red.png",                                   // relative
        pictures.getFullPathName() + "/\xc0\xae.png", // overlong UTF-8
    };
    for (const auto& uri : cases)
    {
        // The factory still returns a source for a uri it cannot show. Unlike make(), this passes
        // false for the third argument and calls open() itself, to see its result; load() must
        // then fail too and leave no texture name.
        auto* source = Source::createForUri (uri.toStdString(), false, false, false, nullptr, nullptr, nullptr);
        ASSERT_NE (nullptr, source) << uri;
        sources.emplace_back (source);
        EXPECT_FALSE (source->open (uri.toStdString(), false)) << uri;
        onRenderThread ([&] { EXPECT_FALSE (source->load (uri.toStdString())); });
        EXPECT_TRUE (source->getTextureName().empty());
    }
}

TEST_F (SimpleSourcesTest, BitmapsAndBuiltInPicturesAreShownButAFileWithoutExtensionIsNot)
{
    // A 1 × 1 bitmap of 24 bits: one green pixel, its row padded to four bytes.
    juce::MemoryOutputStream bitmap;
    // The pixels start at byte 54, after a file header of 14 and an info header of 40 bytes; with
    // 4 bytes of pixel row the file is 58 long. JUCE writes these numbers lowest byte first, as
    // the format wants.
    bitmap.write ("BM", 2);
    for (const int field : { 58, 0, 54, 40, 1, 1 })
        bitmap.writeInt (field);
    bitmap.writeShort (1);
    bitmap.writeShort (24);
    for (const int field : { 0, 4, 0, 0, 0, 0 })
        bitmap.writeInt (field);
    for (const std::uint8_t byte : { 0, 255, 0, 0 })
        bitmap.writeByte ((char) byte);
    const auto bmp = pictures.getChildFile ("green.bmp");
    ASSERT_TRUE (bmp.replaceWithData (bitmap.getData(), bitmap.getDataSize()));
    bool loaded = false;
    auto* image = make (bmp.getFullPathName().toStdString(), &loaded);
    ASSERT_NE (nullptr, image);
    EXPECT_TRUE (loaded);
    // The bitmap has no alpha, so the pixel has to come out opaque.
    EXPECT_EQ ((std::vector<std::uint8_t> { 0, 255, 0, 255 }), pixelsOf (*image));

    // A name that is no file is one of the program's pictures, with either separator.
    for (const char* name : { "shadertoy/tex10.png", "shadertoy\\tex04.jpg" })
    {
        // loaded is still true from the bitmap, but make() overwrites it for each source it
        // returns.
        auto* builtIn = make (name, &loaded);
        ASSERT_NE (nullptr, builtIn) << name;
        EXPECT_TRUE (loaded) << name;
        EXPECT_EQ (64, builtIn->getWidth()) << name;
        EXPECT_EQ ((size_t) 64 * 64 * 4, pixelsOf (*builtIn).size()) << name;
    }
    // A file is never mistaken for a built-in picture, and a file needs its extension.
    const auto noExtension = pictures.getChildFile ("green");
    const auto dotAtEnd = pictures.getChildFile ("green.");
    // Both copies hold the bytes of a bitmap that loaded above, so it is the name alone that gets
    // them refused.
    ASSERT_TRUE (bmp.copyFileTo (noExtension) && bmp.copyFileTo (dotAtEnd));
    for (const auto& uri : { noExtension.getFullPathName(), dotAtEnd.getFullPathName(), pictures.getChildFile ("shadertoy/tex10.png").getFullPathName(),
                             juce::String ("shadertoy/tex13.png"), juce::String ("shadertoy/../shadertoy/tex10.png") })
    {
        // Built directly, without the factory, and never loaded, so it can be destroyed on this
        // thread.
        std::unique_ptr<Source> source (new video::SourceImage());
        EXPECT_FALSE (source->open (uri.toStdString(), false)) << uri;
    }
}

TEST_F (SimpleSourcesTest, NoiseOfEachFlavourStaysBelow255AndKeepsItsSizeUntilLoadedAgain)
{
    struct Case { const char* uri; video::SourceNoise::Mode mode; };
    // The last case shows that the prefix is matched in either case and that an unknown flavour
    // falls back to greyscale.
    for (const auto& c : { Case { "noise:color", video::SourceNoise::colourNoise }, Case { "noise:fillcolor", video::SourceNoise::fillColour },
                           Case { "noise:greyscale", video::SourceNoise::greyscale }, Case { "NOISE:other", video::SourceNoise::greyscale } })
    {
        SCOPED_TRACE (c.uri);
        auto& noise = *static_cast<video::SourceNoise*> (make (c.uri));
        EXPECT_EQ (c.mode, noise.getMode());
        // Frames are made on the source's own thread, so the test has to wait for them, for a
        // minute at most.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return noise.getNumFramesMade() >= 2; }, 60000));
        const auto frame = noise.copyFrame();
        ASSERT_EQ ((size_t) 640 * 480 * 4, frame.size());
        for (size_t i = 0; i < frame.size(); ++i)
        {
            // Only colour noise has an opaque alpha. Every other byte, the alpha of the other
            // flavours included, must differ from 255.
            const bool opaqueAlpha = c.mode == video::SourceNoise::colourNoise && i % 4 == 3;
            ASSERT_EQ (opaqueAlpha, frame[i] == 255) << i;
            // A filled frame repeats its first pixel: byte 4001 is compared with byte 1. In
            // greyscale a byte equals the first of its own pixel: byte 4003 is compared with byte
            // 4000.
            if (c.mode == video::SourceNoise::fillColour)
                ASSERT_EQ (frame[i % 4], frame[i]) << i;
            if (c.mode == video::SourceNoise::greyscale)
                ASSERT_EQ (frame[i - i % 4], frame[i]) << i;
        }
        bool uploaded = false;
        onRenderThread ([&] { uploaded = noise.update (false); });
        EXPECT_TRUE (uploaded);
    }

    // The source of the last case, still at 640 × 480. setWidth() succeeds at once, but the frame
    // keeps its old size until load() runs again; the height is untouched.
    auto& noise = *sources.back();
    EXPECT_TRUE (noise.setWidth (320));
    EXPECT_EQ ((size_t) 640 * 480 * 4, static_cast<video::SourceNoise&> (noise).copyFrame().size());
    onRenderThread ([&] { noise.load ("noise:"); });
    EXPECT_EQ ((size_t) 320 * 480 * 4, static_cast<video::SourceNoise&> (noise).copyFrame().size());
}

TEST_F (SimpleSourcesTest, TheRenderThreadUploadsNoiseWhileItsThreadGeneratesAndDeletesItMidFrame)
{
    for (int round = 0; round < 3; ++round)
    {
        auto& noise = *make ("noise:color");
        // Twenty updates in a row without waiting, so some may find no new frame; their results
        // are not checked.
        onRenderThread ([&] {
            for (int pass = 0; pass < 20; ++pass)
                noise.update (false);
        });
        // Destroys the source on the render thread. The reference noise is dangling from here to
        // the end of the round.
        onRenderThread ([this] { sources.pop_back(); }); // while its thread may be generating
    }
}

} // namespace simple_sources_test
} // namespace video_test
