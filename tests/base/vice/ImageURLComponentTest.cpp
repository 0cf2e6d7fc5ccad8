/*
 * Sets URLs on an image component and checks what it shows, caches and requests, using pictures
 * generated in memory and served by a local HTTP server. The fixture registers each file under a
 * bare name, and the tests ask for it with a first path part such as /full/, /slow/ or /trickle/
 * in front. A load is started with setURL and goes on in the background, so the message loop has
 * to run, through settles, before the picture is examined. The server's request log, entries
 * joined by a bar, tells whether and in which order the network was used.
 */
#include "base/vice/ImageURLComponent.h"

#include "tests/support/LocalHttpServer.h"
#include "tests/support/MessageLoop.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <cstring>

namespace image_url_component_test
{

juce::MemoryBlock png (int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** A PNG of random pixels, which compresses to about its raw size. */
juce::MemoryBlock noisyPng (int side)
{
    // The image starts uncleared because the loops below write every pixel.
    juce::Image image (juce::Image::RGB, side, side, false);
    // The fixed seed gives the same picture on each run. At side 200 the raw size is 200 * 200 * 3
    // = 120000 bytes.
    juce::Random random (1);

    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));

    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** A real 1 x 1 PNG whose (checksummed) header then claims a picture of the given size, which a
    decoder would try to allocate. */
juce::MemoryBlock pngDeclaring (juce::uint32 width, juce::uint32 height)
{
    // The layout relied on here: an 8-byte signature, the header chunk's length at 8, its type at
    // 12, its data at 16 to 28 and its CRC at 29. Width and height are the first two data fields,
    // big-endian, 4 bytes each. Both must be overwritten before the CRC is computed, or the
    // checksum would not match and a decoder could reject the file before it looked at the size.
    auto block = png (1, 1);
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    const auto bigEndianWidth = juce::ByteOrder::swapIfLittleEndian (width);
    const auto bigEndianHeight = juce::ByteOrder::swapIfLittleEndian (height);
    std::memcpy (bytes + 16, &bigEndianWidth, 4);
    std::memcpy (bytes + 20, &bigEndianHeight, 4);

    // The chunk's CRC covers its type and its 13 data bytes.
    const auto crc = (juce::uint32) crc32 (0, bytes + 12, 17);
    // PNG stores the CRC with its most significant byte first, so the bytes are taken out by
    // shifting, whatever the byte order of the machine.
    const juce::uint8 crcBytes[] { (juce::uint8) (crc >> 24), (juce::uint8) (crc >> 16), (juce::uint8) (crc >> 8), (juce::uint8) crc };
    std::memcpy (bytes + 29, crcBytes, 4);
    return block;
}

juce::MemoryBlock text (const char* s)
{
    // The terminating zero is left out, so the block holds just the characters of the text.
    return { s, std::strlen (s) };
}

const char* const svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="10" viewBox="0 0 30 10">
<rect width="30" height="10" fill="red"/></svg>)";

class ImageURLComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a server that did not
        // start is reported once and not as a series of failed loads.
        ASSERT_TRUE (server.isRunning());
        server.serve ("pic.png", png (40, 20));
        server.serve ("other.png", png (10, 10));
        server.serve ("pack.svg", text (svg));
        // The same content as pack.svg, so the two differ in nothing but the case of the name.
        server.serve ("PACK.SVG", text (svg));
        server.serve ("noisy.png", noisyPng (200));
        // 100000 * 100000 is 10^10 pixels, which already overflows a 32-bit count.
        server.serve ("gigantic.png", pngDeclaring (100000, 100000));
        server.serve ("widest.png", pngDeclaring (0xffffffff, 0xffffffff));
    }

    /** Waits until the loader has finished and what it loaded is shown. */
    static bool settles (vice::ImageURLComponent& c)
    {
        return test_support::runMessageLoopUntil ([&]
        {
            // All three must be over: the loader thread, the timer that runs during a load, and an
            // update that is queued but not yet handled. Checking the thread alone could return
            // before its result has reached the component.
            return ! c.isThreadRunning() && ! c.isTimerRunning() && ! c.isUpdatePending();
        }, 20000);
    }

    // Declared before the component, so it is destroyed after it and is still there while the
    // component's destructor ends a load.
    local_http_server::LocalHttpServer server;
    vice::ImageURLComponent component { "picture" };
};

TEST_F (ImageURLComponentTest, LoadsAPictureWhileTheSpinnerTurns)
{
    component.setURL (server.url ("/full/pic.png"), {});
    // The message loop has not run since setURL, so the timer must have been started by that call
    // itself.
    EXPECT_TRUE (component.isTimerRunning());

    ASSERT_TRUE (settles (component));
    EXPECT_EQ (component.getImage().getBounds(), juce::Rectangle<int> (40, 20));
    EXPECT_FLOAT_EQ (component.getImageAspectRatio(), 2.0f);
}

TEST_F (ImageURLComponentTest, CachedPicturesShowAtOnceWithoutTheNetwork)
{
    const auto url = server.url ("/full/pic.png");
    component.setURL (url, {});
    ASSERT_TRUE (settles (component));

    component.setURL (url, {});
    EXPECT_FALSE (component.isTimerRunning());
    EXPECT_FALSE (component.isThreadRunning());

    // A component that never loaded anything finds the picture too, so the cache is shared and not
    // kept per component.
    vice::ImageURLComponent second ("second");
    second.setURL (url, {});
    EXPECT_EQ (second.getImage().getBounds(), juce::Rectangle<int> (40, 20));
    EXPECT_FLOAT_EQ (second.getImageAspectRatio(), 2.0f);
    EXPECT_FALSE (second.isTimerRunning());
    EXPECT_FALSE (second.isThreadRunning());

    // One entry for three setURL calls: just the first one reached the server.
    EXPECT_EQ (server.requests(), "/full/pic.png");
}

// Both requests get valid SVG text. The lower-case name gives the 30 x 10 picture, the upper-case
// one gives no picture and an aspect ratio of 0, which also shows that the earlier drawing is
// dropped.
TEST_F (ImageURLComponentTest, OnlyALowerCaseSvgPathIsDrawnAsSvg)
{
    // The parameters are not part of the tested text. Xvfb's display has the scale 1.
    component.setURL (server.url ("/full/pack.svg?x=1"), {});
    ASSERT_TRUE (settles (component));
    EXPECT_EQ (component.getImage().getBounds(), juce::Rectangle<int> (30, 10));

    component.setURL (server.url ("/full/PACK.SVG"), {});
    ASSERT_TRUE (settles (component));
    EXPECT_FALSE (component.getImage().isValid());
    EXPECT_EQ (component.getImageAspectRatio(), 0.0f);
}

TEST_F (ImageURLComponentTest, WhatCannotBeLoadedShowsNothing)
{
    const juce::URL urls[] {
        server.url ("/missing/pic.png"),
        server.url ("/full/gigantic.png"),
        server.url ("/full/widest.png"), // more pixels than 63 bits can count
        juce::URL (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pic.png")),
        juce::URL(),
    };

    for (const auto& url : urls)
    {
        SCOPED_TRACE (url.toString (true));
        // A good picture is shown before each bad URL. Without it the component would be empty
        // from the start, and the check below could not tell a cleared picture from one that was
        // never there.
        component.setURL (server.url ("/full/pic.png"), {});
        ASSERT_TRUE (settles (component));

        component.setURL (url, {});
        ASSERT_TRUE (settles (component));
        EXPECT_FALSE (component.getImage().isValid());
    }
}

TEST_F (ImageURLComponentTest, ANewURLDuringALoadIsLoadedNext)
{
    component.setURL (server.url ("/slow/pic.png"), {});
    // Waits until the first request has reached the server. Otherwise the second setURL might
    // replace the URL before the first load had begun, and the log would lack its first entry.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return server.requests() == "/slow/pic.png"; }, 20000));
    component.setURL (server.url ("/full/other.png"), {});

    ASSERT_TRUE (settles (component));
    // 10 x 10 is other.png; the late result of the slow load would be 40 x 20.
    EXPECT_EQ (component.getImage().getBounds(), juce::Rectangle<int> (10, 10));
    EXPECT_EQ (server.requests(), "/slow/pic.png|/full/other.png");
}

/** Collects what JUCE logs while it is installed. */
struct RecordingLogger : public juce::Logger
{
    RecordingLogger() { juce::Logger::setCurrentLogger (this); }
    ~RecordingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override { messages.add (message); }

    juce::StringArray messages;
};

TEST_F (ImageURLComponentTest, DeletingTheComponentStopsALoadInProgress)
{
    // The picture (120 KB) comes in small pieces for seconds: a loader that missed the stop would
    // finish and cache it, or be killed by force once the destructor stopped waiting for it.
    RecordingLogger logger;
    const auto url = server.url ("/trickle/noisy.png");
    auto loading = std::make_unique<vice::ImageURLComponent> ("loading");
    loading->setURL (url, {});
    // The request must have arrived first, or the component could be deleted before there was a
    // load to stop.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return server.requests() == "/trickle/noisy.png"; }, 20000));

    loading.reset();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
    {
        return server.requests() == "/trickle/noisy.png|hung up /trickle/noisy.png";
    }, 20000)) << server.requests();
    EXPECT_TRUE (juce::ImageCache::getFromHashCode (url.toString (true).hashCode64()).isNull());
    // JUCE logs a message when it kills a thread by force, so an empty log means that the loader
    // ended by itself.
    EXPECT_EQ (logger.messages.joinIntoString ("|"), "");
}

} // namespace image_url_component_test
