/*
 * Checks the animated WebP decoder against pictures that carry their own frame number. The fixture
 * opens a fresh server for each test on one shared animation. A test then builds the picture lists
 * to the size of that server's pictures, seeks or decodes into them, and reads the number back out
 * of the picture found for a time. That number is compared with the frame worked out from the
 * animation's timing alone, so a wrong picture shows up as well as a wrong time. The last tests
 * cover which server is made for a file, the scaling of tall canvases and files that must not
 * open.
 */
#include "TestMedia.h"
#include "base/vice/StoppableObject.h"

#include "ombra/media/WebpAnimation.h"
#include "video/core/FrameCache.h"
#include "video/media/SourceVideoClientImageCache.h"
#include "video/media/SourceVideoServerWebp.h"
#include "video/media/SourceVideoServerZtVideo.h"

#include <gtest/gtest.h>

extern "C"
{
#include <libavutil/pixfmt.h>
}

namespace video_test
{
namespace source_video_server_webp_test
{

using video::FrameCache;
using video::SourceVideoClientImageCache;
using video::SourceVideoServer;
using video::SourceVideoServerWebp;

/** Twelve numbered frames of 100 and 300 ms by turns, made once for the suite. */
class SourceVideoServerWebpTest : public testing::Test
{
protected:
    static constexpr int frames = 12;

    static void SetUpTestSuite()
    {
        // Allocated before the assertion below, which leaves this function on failure: the
        // teardown then still has the object to delete.
        media = new TestMedia();
        ASSERT_TRUE (media->makeAlternatingWebp ("alternating.webp", 96, 16, frames).existsAsFile()) << "ffmpeg with libwebp is needed";
        // The file of another kind: the WebP server must refuse it, and the choice of server must
        // go the other way for it.
        media->make ("h264.mp4", 96, 16, "25", 1, { "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p" });
    }

    static void TearDownTestSuite()
    {
        delete media;
        media = nullptr;
    }

    // A failed assertion here keeps the test body from running, so the tests may take the server
    // as open.
    void SetUp() override { ASSERT_TRUE (server.open (path ("alternating.webp"))); }

    static std::string path (const juce::String& name) { return media->file (name).getFullPathName().toStdString(); }

    // Needs an open server, since the picture size sets both the block size and the total: 96 × 16
    // × 4 = 6144 bytes a block, 393216 for 64 blocks.
    void prepareLists (int blocks = 64)
    {
        frameCache = std::make_unique<FrameCache> ((std::uint64_t) blocks * (std::uint64_t) server.getPictureSize(),
                                                   (std::uint64_t) server.getPictureSize(), FrameCache::Storage::heap);
        cache = std::make_unique<SourceVideoClientImageCache> (frameCache.get(), nullptr);
        cache->init (0, frameCache->getTotalSize(), (std::uint32_t) server.getPictureSize(), true);
        cache->reset (-1);
    }

    /** The frame number in the picture the lists hold for the time, as the source looks it up; -1 for none. */
    int shownFrame (double time)
    {
        auto* image = cache->findNearestInAny (time, server.getFrameRate());
        return image != nullptr ? TestMedia::frameNumberOf (static_cast<const std::uint8_t*> (image->getBuffer()),
                                                           (int) server.getWidth(), (int) server.getHeight())
                                : -1;
    }

    /** The frame the animation shows at the time. */
    static int frameShownAt (double time)
    {
        // The bound on the next frame makes a time past the end give the last frame, 11. A frame's
        // own start already counts as that frame: with starts at 0, 100, 400 and 500, 450 gives 2
        // and 500 gives 3.
        int frame = 0;
        while (frame + 1 < frames && TestMedia::startOfAlternatingFrame (frame + 1) <= time)
            ++frame;
        return frame;
    }

    static TestMedia* media;
    SourceVideoServerWebp server { AV_PIX_FMT_BGRA };
    // Declared before the lists, which hold a plain pointer to it: members are destroyed in
    // reverse order, so the lists go first.
    std::unique_ptr<FrameCache> frameCache;
    std::unique_ptr<SourceVideoClientImageCache> cache;
};

TestMedia* SourceVideoServerWebpTest::media = nullptr;

TEST_F (SourceVideoServerWebpTest, EachFrameShowsFromItsOwnTimeUntilTheNextOnesWhateverItLasts)
{
    EXPECT_EQ (96, (int) server.getWidth());
    EXPECT_EQ (16, (int) server.getHeight());
    EXPECT_EQ (96 * 16 * 4, server.getPictureSize());
    EXPECT_EQ (0.0, server.getStartTime());
    EXPECT_DOUBLE_EQ (10.0, server.getFrameRate()) << "the shortest frame is the lists' step";
    const auto lastStart = TestMedia::startOfAlternatingFrame (frames - 1);
    EXPECT_GT (server.getDuration(), lastStart);

    prepareLists();
    // Asks for far more pictures than there are, so the call runs into the end and returns -1
    // instead of a time; the current time must still have reached the last frame.
    const auto last = server.decodeFrames (cache.get(), 1000, 0, nullptr);
    EXPECT_EQ (-1.0, last) << "the end of the animation";
    EXPECT_GE (server.getCurrentTime(), lastStart);
    // The lists match a time with the picture at or after it, as for any video: at every step of
    // the shortest frame's time, the frame shown then.
    for (double time = 0.0; time < server.getDuration(); time += 100.0)
        EXPECT_EQ (frameShownAt (time), shownFrame (time)) << time << " ms";
}

TEST_F (SourceVideoServerWebpTest, AnExactSeekLandsOnTheFrameShownThenForwardsAndBackwards)
{
    prepareLists();
    // Jumps both ways. 1999 is the last millisecond before frame 10, as five pairs of 400 ms end
    // at 2000.
    for (double time : { 450.0, 1250.0, 250.0, 0.0, 2150.0, 1999.0, 100.0 })
    {
        ASSERT_TRUE (server.seekTo (time, false, nullptr)) << time;
        EXPECT_EQ (time, server.getCurrentTime()) << "the target until a picture comes";
        // Empties the lists, so the picture found below comes from this seek and not from an
        // earlier one.
        cache->reset (-1);
        EXPECT_GE (server.decodeFrames (cache.get(), 1, 0, nullptr), 0.0);
        // The picture shown at the time: of its frame, and delivered at most one step before.
        EXPECT_LE (server.getCurrentTime(), time);
        // With the check above this leaves one step of 100 ms: for 450 the picture's time must be
        // over 350 and at most 450.
        EXPECT_GT (server.getCurrentTime(), time - 100.0);
        EXPECT_EQ (frameShownAt (time), shownFrame (server.getCurrentTime())) << time << " ms";
    }

    // Past the end: only near enough to it does a seek land on the last picture.
    const auto end = server.getDuration();
    EXPECT_FALSE (server.seekTo (end + 1.0, false, nullptr));
    // Of the two seeks with 0.05, the one 50% past the end is refused and the one 1% past it is
    // accepted; the exact seek refuses even 1 ms.
    EXPECT_FALSE (server.seekToNear (end * 1.5, 0.05, nullptr));
    ASSERT_TRUE (server.seekToNear (end * 1.01, 0.05, nullptr));
    cache->reset (-1);
    server.decodeFrames (cache.get(), 1, 0, nullptr);
    EXPECT_EQ (frames - 1, shownFrame (server.getCurrentTime()));
}

TEST_F (SourceVideoServerWebpTest, ACoarseSeekStartsAtTheFrameAndAStoppedSeekLeavesThePositionAsItWas)
{
    prepareLists();
    // Three pairs of 400 ms put the start of frame 6 at 1200, so the coarse seek to 1234 must
    // deliver 1200, not a time nearer the target.
    ASSERT_EQ (0, server.seek (1234.0));
    server.decodeFrames (cache.get(), 1, 0, nullptr);
    EXPECT_EQ (frameShownAt (1234.0), shownFrame (server.getCurrentTime()));
    EXPECT_EQ (TestMedia::startOfAlternatingFrame (frameShownAt (1234.0)), server.getCurrentTime());

    // Asks to stop from the first check on, so neither the seek nor the decoding may move the
    // position. The decoding answers -1 here too: that value alone does not mean the end.
    struct Stopped final : vice::StoppableObject
    {
        bool shouldStop() override { return true; }
        void requestStop() override {}
    } stopped;
    const auto before = server.getCurrentTime();
    EXPECT_FALSE (server.seekTo (200.0, false, &stopped));
    EXPECT_EQ (-1.0, server.decodeFrames (cache.get(), 1, 0, &stopped));
    EXPECT_EQ (before, server.getCurrentTime());
}

TEST_F (SourceVideoServerWebpTest, TheServerMadeForAFileIsTheKindThatDecodesIt)
{
    const auto webp = SourceVideoServer::makeFor (path ("alternating.webp"), AV_PIX_FMT_BGRA);
    const auto h264 = SourceVideoServer::makeFor (path ("h264.mp4"), AV_PIX_FMT_BGRA);
    EXPECT_NE (nullptr, dynamic_cast<SourceVideoServerWebp*> (webp.get()));
    EXPECT_NE (nullptr, dynamic_cast<video::SourceVideoServerZtVideo*> (h264.get()));
    EXPECT_TRUE (webp->decodesKindOf (path ("alternating.webp")));
    EXPECT_FALSE (webp->decodesKindOf (path ("h264.mp4")));
    EXPECT_TRUE (h264->decodesKindOf (path ("h264.mp4")));
    EXPECT_FALSE (h264->decodesKindOf (path ("alternating.webp")));
    // The name holds bytes that are not valid UTF-8; the answer must be a plain no.
    EXPECT_FALSE (SourceVideoServer::isAnimatedWebp (std::string ("/nowhere/\xc0\xaf.webp")));
}

TEST_F (SourceVideoServerWebpTest, ACanvasTallerThanTheLineLimitIsScaledAndWhatCannotBePlayedDoesNotOpen)
{
    media->makeAlternatingWebp ("tall.webp", 160, 400, 2);
    // A limit of 200 lines halves the 160 × 400 canvas to 80 × 200, and the ratio stays 160 / 400
    // = 0.4.
    SourceVideoServerWebp lined (AV_PIX_FMT_BGRA, 200);
    ASSERT_TRUE (lined.open (path ("tall.webp")));
    EXPECT_EQ (80, (int) lined.getWidth());
    EXPECT_EQ (200, (int) lined.getHeight());
    EXPECT_DOUBLE_EQ (0.4, lined.getAspectRatio());

    juce::MemoryBlock bytes;
    media->file ("alternating.webp").loadFileAsData (bytes);
    media->file ("cut.webp").replaceWithData (bytes.getData(), bytes.getSize() / 2);
    for (const char* name : { "cut.webp", "h264.mp4", "missing.webp" })
    {
        // The server still has the animation open from the set-up, so a failed open must also drop
        // the previous file: no picture size, no name, and decoding and seeking both answer -1.
        EXPECT_FALSE (server.open (path (name))) << name;
        EXPECT_EQ (0, server.getPictureSize()) << name;
        EXPECT_EQ ("", server.getUri()) << name;
        // Null lists are passed on purpose: with nothing open the call has to return before it
        // uses them.
        EXPECT_EQ (-1.0, server.decodeFrames (nullptr, 1, 0, nullptr)) << name;
        EXPECT_EQ (-1, server.seek (0.0)) << name;
    }
}

} // namespace source_video_server_webp_test
} // namespace video_test
