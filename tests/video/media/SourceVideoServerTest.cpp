#include "TestMedia.h"

#include "tests/support/MessageLoop.h"
#include "video/core/FrameCache.h"
#include "video/media/SourceVideoClientImageCache.h"
#include "video/media/SourceVideoServerZtVideo.h"

#include <gtest/gtest.h>

extern "C"
{
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <sys/stat.h>

namespace video_test
{
namespace source_video_server_test
{

using video::FrameCache;
using video::SourceVideoClientImageCache;
using video::SourceVideoServerZtVideo;

/** The files are made once for all the tests of the suite. */
class SourceVideoServerTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        media = new TestMedia();
        const juce::StringArray h264 { "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "25" };
        // B-frames reorder pictures: the decoder delivers them by presentation time.
        const juce::StringArray h264WithBFrames { "-c:v", "libx264", "-preset", "medium", "-bf", "3", "-pix_fmt", "yuv420p", "-g", "30" };
        media->make ("h264.mp4", 80, 48, "25", 4, h264, true);
        // A transport stream's timestamps start late and its demuxer finds a time by any packet,
        // a keyframe or not; its sound starts a little before the picture. One keyframe a 2 s.
        media->make ("h264.ts", 80, 48, "25", 4, { "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "50" }, true);
        media->make ("ntsc.mp4", 80, 48, "30000/1001", 4, h264WithBFrames);
        media->make ("ntsc.avi", 80, 48, "30000/1001", 4, { "-c:v", "mjpeg", "-q:v", "2", "-pix_fmt", "yuvj420p" });
        media->make ("vp8.webm", 97, 61, "25", 2, { "-c:v", "libvpx", "-b:v", "1M", "-g", "25" });
        media->make ("vp9.mkv", 97, 61, "25", 2, { "-c:v", "libvpx-vp9", "-b:v", "1M", "-g", "25", "-deadline", "realtime" });
        media->make ("mjpeg.mkv", 81, 33, "25", 2, { "-c:v", "mjpeg", "-pix_fmt", "yuvj420p" });
        TestMedia::run ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=2", "-c:a", "aac",
                          media->file ("sound.mp4").getFullPathName() });
        media->file ("sound.mp4").copyFileTo (media->file ("sound.mkv"));
    }

    static void TearDownTestSuite()
    {
        delete media;
        media = nullptr;
    }

    static std::string path (const juce::String& name) { return media->file (name).getFullPathName().toStdString(); }

    /** Picture lists as the source makes them, for pictures of the server's size. */
    void prepareLists (SourceVideoServerZtVideo& server, int blocks = 40)
    {
        frames = std::make_unique<FrameCache> ((std::uint64_t) blocks * (std::uint64_t) server.getPictureSize(),
                                               (std::uint64_t) server.getPictureSize(), FrameCache::Storage::heap);
        cache = std::make_unique<SourceVideoClientImageCache> (frames.get(), nullptr);
        cache->init (0, frames->getTotalSize(), (std::uint32_t) server.getPictureSize(), true);
        cache->reset (-1);
    }

    /** The frame number drawn in the picture held for the time, -1 when none. */
    int shownFrame (SourceVideoServerZtVideo& server, double time)
    {
        auto* image = cache->findNearestInAny (time, server.getFrameRate());
        return image != nullptr ? TestMedia::frameNumberOf (static_cast<const std::uint8_t*> (image->getBuffer()),
                                                           (int) server.getWidth(), (int) server.getHeight())
                                : -1;
    }

    static TestMedia* media;
    SourceVideoServerZtVideo server { AV_PIX_FMT_BGRA };
    std::unique_ptr<FrameCache> frames;
    std::unique_ptr<SourceVideoClientImageCache> cache;
};

TestMedia* SourceVideoServerTest::media = nullptr;

TEST_F (SourceVideoServerTest, EveryKindOfFileDecodesItsPicturesInOrderWithTheirTimes)
{
    struct Case { const char* name; int width, height; double rate, duration; };
    for (const auto& c : { Case { "h264.mp4", 80, 48, 25, 4000 }, Case { "ntsc.mp4", 80, 48, 30000.0 / 1001, 4000 },
                           Case { "ntsc.avi", 80, 48, 30000.0 / 1001, 4000 }, Case { "vp8.webm", 97, 61, 25, 2000 },
                           Case { "vp9.mkv", 97, 61, 25, 2000 }, Case { "mjpeg.mkv", 81, 33, 25, 2000 } })
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (server.open (path (c.name)));
        EXPECT_EQ (c.width, (int) server.getWidth());
        EXPECT_EQ (c.height, (int) server.getHeight());
        EXPECT_EQ (c.width * c.height * 4, server.getPictureSize());
        EXPECT_NEAR (c.rate, server.getFrameRate(), 0.01);
        EXPECT_NEAR (c.duration, server.getDuration(), 1000.0 / c.rate + 1);
        EXPECT_NEAR (0.0, server.getStartTime(), 1.0);

        prepareLists (server);
        const auto last = server.decodeFrames (cache.get(), 12, 0, nullptr);
        EXPECT_EQ (last, server.getCurrentTime());
        for (int frame = 0; frame < 12; ++frame)
            EXPECT_EQ (frame, shownFrame (server, server.getStartTime() + frame * 1000.0 / c.rate)) << frame;
        server.close();
        EXPECT_EQ (0, server.getPictureSize());
    }
}

TEST_F (SourceVideoServerTest, AnExactSeekLandsOnTheFrameItselfAtEveryRate)
{
    struct Case { const char* name; double rate; };
    for (const auto& c : { Case { "ntsc.avi", 30000.0 / 1001 }, Case { "ntsc.mp4", 30000.0 / 1001 }, Case { "h264.mp4", 25 },
                           Case { "h264.ts", 25 } })
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (server.open (path (c.name)));
        prepareLists (server);
        for (int frame : { 1, 29, 30, 31, 59, 60, 89, 99, 2 })
        {
            const auto time = frame * 1000.0 / c.rate;
            ASSERT_TRUE (server.seekTo (time, false, nullptr)) << frame;
            EXPECT_NEAR (time + server.getStartTime(), server.getCurrentTime(), 0.001) << "the target until a picture comes";
            cache->reset (-1);
            server.decodeFrames (cache.get(), 1, 0, nullptr);
            EXPECT_EQ (frame, shownFrame (server, server.getStartTime() + time)) << frame;
        }
    }
}

TEST_F (SourceVideoServerTest, AnExactSeekWithinTheFirstFrameNeedsNoDecoding)
{
    ASSERT_TRUE (server.open (path ("h264.mp4")));
    EXPECT_TRUE (server.seekTo (10.0, false, nullptr));
    EXPECT_EQ (10.0, server.getSeekTarget());
}

TEST_F (SourceVideoServerTest, SoundOnlyOpensWithoutAPictureOnlyInContainersThatMayHoldEither)
{
    EXPECT_TRUE (server.open (path ("sound.mp4")));
    EXPECT_EQ (0, server.getPictureSize());
    EXPECT_FALSE (server.open (path ("sound.mkv")));
    EXPECT_TRUE (server.hasFailed());
}

TEST_F (SourceVideoServerTest, HostileFilesAndNamesFailQuicklyWithoutTouchingAnythingElse)
{
    const auto folder = media->getFolder();
    folder.getChildFile ("empty.mp4").create();
    folder.getChildFile ("text.mp4").replaceWithText ("this is not a video\n");
    folder.getChildFile ("list.mp4").replaceWithText ("#EXTM3U\n#EXTINF:1,\nhttp://127.0.0.1:9/x.ts\n");
    folder.getChildFile ("concat.avi").replaceWithText ("ffconcat version 1.0\nfile '/etc/passwd'\n");
    const auto fifo = folder.getChildFile ("fifo.mp4").getFullPathName();
    ASSERT_EQ (0, ::mkfifo (fifo.toRawUTF8(), 0600)); // opening it would wait for a writer for ever

    // A huge picture: the header names 16400 × 16, which we refuse before allocating anything.
    media->make ("huge.mkv", 16400, 16, "25", 0.08, { "-c:v", "mjpeg", "-pix_fmt", "yuvj420p" });

    for (const std::string uri : { path ("missing.mp4"), path ("empty.mp4"), path ("text.mp4"), path ("list.mp4"),
                                   path ("concat.avi"), fifo.toStdString(), path ("huge.mkv"), std::string ("http://127.0.0.1:9/a.mp4"),
                                   std::string ("/dev/video0"), std::string ("/dev/zero"), std::string ("concat:") + path ("h264.mp4"),
                                   std::string ("file:") + path ("h264.mp4"), std::string ("h264.mp4"), std::string () })
    {
        EXPECT_FALSE (server.open (uri)) << uri;
        EXPECT_EQ (0, server.getPictureSize()) << uri;
    }
}

TEST_F (SourceVideoServerTest, AFileUnderAnotherVideoExtensionStillOpens)
{
    media->file ("h264.mp4").copyFileTo (media->file ("renamed.avi"));
    EXPECT_TRUE (server.open (path ("renamed.avi")));
}

/** The lines logged while it is installed, from whichever thread. */
struct LoggedLines final : juce::Logger
{
    LoggedLines() { juce::Logger::setCurrentLogger (this); }
    ~LoggedLines() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock sl (lock);
        lines.add (message);
    }
    int countContaining (const juce::String& text) const
    {
        const juce::ScopedLock sl (lock);
        int count = 0;
        for (const auto& line : lines)
            count += line.contains (text) ? 1 : 0;
        return count;
    }

    juce::CriticalSection lock;
    juce::StringArray lines;
};

TEST_F (SourceVideoServerTest, ATruncatedOrDamagedFileGivesItsGoodPicturesAndEnds)
{
    LoggedLines logged;
    // Matroska keeps its index in front: cut after 40% the file still opens and plays its first part.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (media->file ("mjpeg.mkv").loadFileAsData (bytes));
    media->file ("cut.mkv").replaceWithData (bytes.getData(), bytes.getSize() * 4 / 10);
    // Junk over a stretch in the middle.
    for (size_t i = bytes.getSize() / 2; i < bytes.getSize() / 2 + 2000 && i < bytes.getSize(); ++i)
        static_cast<char*> (bytes.getData())[i] = (char) (i * 7);
    media->file ("damaged.mkv").replaceWithData (bytes.getData(), bytes.getSize());

    for (const char* name : { "cut.mkv", "damaged.mkv" })
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (server.open (path (name)));
        prepareLists (server, 60);
        int delivered = 0;
        while (server.decodeFrames (cache.get(), 1, 0, nullptr) >= 0 && delivered < 1000)
            ++delivered;
        EXPECT_GT (delivered, 10);
        EXPECT_EQ (0, shownFrame (server, 0)) << "the first pictures are whole";
        EXPECT_LT (server.decodeFrames (cache.get(), 1, 0, nullptr), 0) << "the end stays the end";
        EXPECT_EQ (1, logged.countContaining (juce::String (name) + " is damaged")) << "said once, however many pictures it spoils";
    }

    // The whole file plays through without a word.
    ASSERT_TRUE (server.open (path ("mjpeg.mkv")));
    prepareLists (server, 60);
    for (int delivered = 0; server.decodeFrames (cache.get(), 1, 0, nullptr) >= 0 && delivered < 1000; ++delivered)
        ;
    EXPECT_EQ (0, logged.countContaining ("mjpeg.mkv is damaged"));
}

// A recording cut out of a broadcast starts between two keyframes: what comes before the first
// keyframe cannot be shown, and a seek anywhere still ends, at that keyframe's pictures or later.
TEST_F (SourceVideoServerTest, ATransportStreamCutBetweenTwoKeyframesSeeksWithinWhatItHolds)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (media->file ("h264.ts").loadFileAsData (bytes));
    constexpr size_t packetSize = 188; // the stream's own packets: the cut falls between two
    const auto from = bytes.getSize() / 3 / packetSize * packetSize;
    media->file ("cut.ts").replaceWithData (static_cast<const char*> (bytes.getData()) + from, bytes.getSize() - from);

    // The stream's times go on from where the whole file's began.
    ASSERT_TRUE (server.open (path ("h264.ts")));
    const auto firstFrameMs = server.getStartTime();
    ASSERT_TRUE (server.open (path ("cut.ts")));
    prepareLists (server);
    const auto cutStartMs = server.getStartTime();
    EXPECT_GE (cutStartMs, firstFrameMs + 50 * 40.0 - 1.0) << "shown from its first keyframe, frame 50";

    for (int frame : { 60, 89, 20, 0, 99, 50 })
    {
        SCOPED_TRACE (frame);
        const auto ms = firstFrameMs + frame * 40.0;
        const bool landed = server.seekTo (std::max (0.0, ms - cutStartMs), false, nullptr);
        if (frame < 50)
            continue; // before what the file holds: it ends, wherever it lands
        ASSERT_TRUE (landed);
        cache->reset (-1);
        server.decodeFrames (cache.get(), 1, 0, nullptr);
        EXPECT_EQ (frame, shownFrame (server, ms));
    }
}

TEST_F (SourceVideoServerTest, ALargePictureIsScaledToTheLineLimit)
{
    media->make ("uhd.mkv", 3840, 2160, "25", 0.12, { "-c:v", "mjpeg", "-pix_fmt", "yuvj420p" });
    ASSERT_TRUE (server.open (path ("uhd.mkv")));
    EXPECT_EQ (2133, (int) server.getWidth());
    EXPECT_EQ (1200, (int) server.getHeight());
    prepareLists (server, 2);
    EXPECT_GE (server.decodeFrames (cache.get(), 1, 0, nullptr), 0.0);
}

/** The BGRA picture one thread's sws_scale makes of a decoded picture (as ffmpeg dumps it, packed),
    from a frame laid out as a decoder's, with the decoder server's own flags. */
std::vector<std::uint8_t> convertedOnOneThread (const std::uint8_t* packed, AVPixelFormat format, int width, int height, int toWidth,
                                                 int toHeight)
{
    auto* picture = av_frame_alloc();
    picture->format = format;
    picture->width = width;
    picture->height = height;
    std::vector<std::uint8_t> bgra ((size_t) toWidth * (size_t) toHeight * 4);
    auto* scaler = sws_getContext (width, height, format, toWidth, toHeight, AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    const std::uint8_t* planes[4] {};
    int strides[4] {};
    if (scaler != nullptr && av_frame_get_buffer (picture, 0) >= 0
        && av_image_fill_arrays (const_cast<std::uint8_t**> (planes), strides, packed, format, width, height, 1) >= 0)
    {
        av_image_copy (picture->data, picture->linesize, planes, strides, format, width, height);
        std::uint8_t* out[4] { bgra.data() };
        const int outStrides[4] { toWidth * 4 };
        sws_scale (scaler, picture->data, picture->linesize, 0, height, out, outStrides);
    }
    sws_freeContext (scaler);
    av_frame_free (&picture);
    return bgra;
}

TEST_F (SourceVideoServerTest, PicturesConvertedOnTwoThreadsEqualOneThreadsConversion)
{
    // Colour patterns in the decoders' common layouts, at odd sizes and scaled to fewer lines,
    // where the slices of the threads meet; pictures at least as large as the threads are given.
    // libswscale's writers store pixels in groups and so overrun rows of 645 or 654: in packed
    // rows the first slice's last row then spoils the second's first, now and then. Rows of 640
    // are written in place.
    struct Case { const char* name; int width, height; const char* pixelFormat; const char* codec; int maxLines, toWidth, toHeight; };
    for (const auto& c : { Case { "420.mp4", 640, 360, "yuv420p", "libx264", 1200, 640, 360 },
                           Case { "444.mp4", 640, 360, "yuv444p", "libx264", 1200, 640, 360 },
                           Case { "odd.webm", 645, 361, "yuv420p", "libvpx", 1200, 645, 361 },
                           Case { "fullrange.mkv", 645, 361, "yuvj422p", "mjpeg", 1200, 645, 361 },
                           Case { "scaled.mp4", 1280, 720, "yuv420p", "libx264", 368, 654, 368 },
                           Case { "halved.mp4", 1280, 720, "yuv420p", "libx264", 360, 640, 360 } })
    {
        SCOPED_TRACE (c.name);
        const auto file = media->file (c.name), raw = media->file (juce::String (c.name) + ".yuv");
        // The pattern comes in even sides only: a larger one is cut to the size.
        const auto pattern = "testsrc2=size=" + juce::String (c.width + 1) + "x" + juce::String (c.height + 1)
                             + ":rate=25:duration=1,crop=" + juce::String (c.width) + ":" + juce::String (c.height) + ":0:0:exact=1";
        ASSERT_TRUE (TestMedia::run ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", pattern, "-c:v", c.codec, "-pix_fmt",
                                       c.pixelFormat, file.getFullPathName() })
                         .isNotEmpty());
        ASSERT_TRUE (TestMedia::run ({ "ffmpeg", "-v", "error", "-y", "-i", file.getFullPathName(), "-f", "rawvideo", "-pix_fmt",
                                       c.pixelFormat, raw.getFullPathName() })
                         .isNotEmpty());
        juce::MemoryBlock decoded;
        ASSERT_TRUE (raw.loadFileAsData (decoded));
        const auto format = av_get_pix_fmt (c.pixelFormat);
        const auto pictureBytes = (size_t) av_image_get_buffer_size (format, c.width, c.height, 1);
        ASSERT_EQ (0u, decoded.getSize() % pictureBytes);

        SourceVideoServerZtVideo lined (AV_PIX_FMT_BGRA, nullptr, c.maxLines);
        ASSERT_TRUE (lined.open (file.getFullPathName().toStdString()));
        ASSERT_EQ (c.toWidth, (int) lined.getWidth());
        ASSERT_EQ (c.toHeight, (int) lined.getHeight());
        prepareLists (lined);
        const auto count = (int) (decoded.getSize() / pictureBytes);
        lined.decodeFrames (cache.get(), count, 0, nullptr);
        for (int frame = 0; frame < count; ++frame)
        {
            const auto expected = convertedOnOneThread (static_cast<const std::uint8_t*> (decoded.getData()) + (size_t) frame * pictureBytes,
                                                        format, c.width, c.height, c.toWidth, c.toHeight);
            const auto* image = cache->findNearestInAny (lined.getStartTime() + frame * 40.0, 25.0);
            ASSERT_NE (nullptr, image) << frame;
            EXPECT_EQ (0, std::memcmp (expected.data(), image->getBuffer(), expected.size())) << "frame " << frame;
        }
    }
}

TEST_F (SourceVideoServerTest, AServerDestroyedWhileItsSeeksRunTakesThemAlong)
{
    for (int round = 0; round < 5; ++round)
    {
        auto doomed = std::make_unique<SourceVideoServerZtVideo> (AV_PIX_FMT_BGRA);
        ASSERT_TRUE (doomed->open (path ("ntsc.mp4")));
        for (int i = 0; i < 4; ++i)
            doomed->seekToAsync (500.0 * i, false);
        doomed.reset();
    }
    // A seek asked before the file is open waits for it.
    SourceVideoServerZtVideo later (AV_PIX_FMT_BGRA);
    later.seekToAsync (1000.0, false);
    EXPECT_EQ (-1.0, later.getSeekTarget());
    ASSERT_TRUE (later.openWithJob (path ("h264.mp4")));
    // The seek runs on the decoding pool's thread, which a loaded machine may leave waiting long.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return later.getSeekTarget() >= 0; }, 60000));
    EXPECT_EQ (1000.0, later.getSeekTarget());
}

} // namespace source_video_server_test
} // namespace video_test
