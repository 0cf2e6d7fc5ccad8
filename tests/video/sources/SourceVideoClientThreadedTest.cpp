#include "../core/CoreFixture.h"
#include "../media/TestMedia.h"

#include "video/core/FrameCache.h"
#include "video/sources/SourceVideoClientThreaded.h"

#include <cmath>
#include <cstdlib>
#include <thread>

namespace video_test
{
namespace source_video_client_test
{

// Whether play in real time is held to its one-frame tolerance: under a sanitizer everything
// runs several times slower than the decoder's real-time budget, so the paths still run and are
// checked for races and memory faults, but the timing is not.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
  #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool sanitized = true;
  #else
constexpr bool sanitized = false;
  #endif
#else
constexpr bool sanitized = false;
#endif

/** Nor is it on a machine with more runnable threads than cores (tests side by side, builds): the
    decoder thread then waits its turn for longer than a frame. */
bool checksRealTime()
{
    double load = 0.0;
    return ! sanitized && getloadavg (&load, 1) == 1 && load < (double) juce::SystemStats::getNumCpus();
}

using video::FrameCache;
using video::SourceVideoClientThreaded;

/** A video file source on a running core, as the render tree drives it: the position set and the
    texture updated once per render pass, on the render thread. */
class SourceVideoClientThreadedTest : public CoreTest
{
protected:
    static void SetUpTestSuite()
    {
        media = new TestMedia();
        media->make ("h264.mp4", 80, 48, "25", 4, { "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "25" }, true);
        media->make ("ntsc.mp4", 80, 48, "30000/1001", 4, { "-c:v", "libx264", "-bf", "3", "-pix_fmt", "yuv420p", "-g", "30" });
        media->make ("vp8.webm", 97, 61, "25", 3, { "-c:v", "libvpx", "-b:v", "1M", "-g", "25" });
        media->make ("vp9.webm", 97, 61, "25", 3, { "-c:v", "libvpx-vp9", "-b:v", "1M", "-g", "25", "-deadline", "realtime" });
        media->make ("mjpeg.avi", 81, 33, "25", 3, { "-c:v", "mjpeg", "-pix_fmt", "yuvj420p" });
        media->makeAlternatingWebp ("alternating.webp", 96, 16, 12);
    }

    static void TearDownTestSuite()
    {
        delete media;
        media = nullptr;
    }

    void SetUp() override { startAndWaitUntilReady(); }

    void TearDown() override
    {
        if (source != nullptr)
            onRenderThread ([this] { source.reset(); });
    }

    bool openAndLoad (const juce::String& name, bool secondCache = true)
    {
        const auto uri = media->file (name).getFullPathName().toStdString();
        replaceSource (secondCache);
        if (! source->open (uri, false))
            return false;
        bool loaded = false;
        onRenderThread ([&] { loaded = source->load (uri); });
        return loaded;
    }

    /** A new source; the old one goes on the render thread, as its texture must. */
    void replaceSource (bool secondCache = true)
    {
        if (source != nullptr)
            onRenderThread ([this] { source.reset(); });
        source.reset (static_cast<SourceVideoClientThreaded*> (SourceVideoClientThreaded::make (&first, secondCache ? &second : nullptr)));
    }

    /** One render pass at the position: the frame number now in the texture, -1 for none. */
    int pass (double position)
    {
        int shown = -1;
        onRenderThread ([&] {
            source->setPosition (position);
            source->update (false);
            if (const auto* picture = static_cast<const std::uint8_t*> (source->getShownPicture()))
                shown = TestMedia::frameNumberOf (picture, source->getWidth(), source->getHeight());
        });
        return shown;
    }

    /** Renders at the position until the texture shows the picture of the clip time it stands
        for (the decoder runs on its own thread, which a sanitizer's build on a loaded machine
        leaves waiting for seconds); the frame shown, or -1 when none came within a minute. */
    int settle (double position)
    {
        int shown = -1;
        const bool came = test_support::runMessageLoopUntil ([&] {
            shown = pass (position);
            return shown >= 0 && std::abs (source->getLastShownTime() - source->getPosition()) < 0.01;
        }, 60000);
        return came ? shown : -1;
    }

    static TestMedia* media;
    FrameCache first { 4 << 20, 0, FrameCache::Storage::heap };
    FrameCache second { 4 << 20, 0, FrameCache::Storage::heap };
    std::unique_ptr<SourceVideoClientThreaded> source;
};

TestMedia* SourceVideoClientThreadedTest::media = nullptr;

TEST_F (SourceVideoClientThreadedTest, JumpsShowTheExactFrameAndPlayingStaysWithinOneFrame)
{
    struct Case { const char* name; double rate; int frames; };
    for (const auto& c : { Case { "h264.mp4", 25, 100 }, Case { "ntsc.mp4", 30000.0 / 1001, 119 }, Case { "vp8.webm", 25, 75 },
                           Case { "vp9.webm", 25, 75 }, Case { "mjpeg.avi", 25, 75 } })
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (openAndLoad (c.name));
        EXPECT_TRUE (source->takeTextureChanged());
        const auto period = 1000.0 / c.rate;
        for (int frame : { 0, 50, 3, c.frames - 1, 20, 21, 60 })
            EXPECT_EQ (frame, settle (frame * period)) << "jump to " << frame;

        // Playing from frame 10 in real time, first at normal speed, then at double speed, the
        // render passes paced by the wall clock as the render thread's are.
        ASSERT_EQ (10, settle (10 * period));
        const bool realTimeChecked = checksRealTime();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        for (int step = 1; step <= 30; ++step)
        {
            const auto frame = 10 + (step <= 15 ? step : 15 + (step - 15) * 2);
            while (juce::Time::getMillisecondCounterHiRes() < start + step * period)
                juce::Thread::yield();
            const auto shown = pass (frame * period);
            if (realTimeChecked)
                EXPECT_LE (std::abs (shown - frame), 1) << "frame " << frame;
        }
        EXPECT_EQ (40, settle (40 * period));
    }
}

TEST_F (SourceVideoClientThreadedTest, PlayingBackwardsShowsEachEarlierFrame)
{
    ASSERT_TRUE (openAndLoad ("h264.mp4"));
    EXPECT_EQ (80, settle (80 * 40.0));
    // In real time, one pass a frame: once three steps back have turned the source around and a
    // fourth has started filling the pictures before, the picture shown is never more than one frame off.
    const bool realTimeChecked = checksRealTime();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    for (int step = 1; step <= 40; ++step)
    {
        while (juce::Time::getMillisecondCounterHiRes() < start + step * 40.0)
            juce::Thread::yield();
        const auto shown = pass ((80 - step) * 40.0);
        if (step > 4 && realTimeChecked)
            EXPECT_LE (std::abs (shown - (80 - step)), 1) << "frame " << 80 - step;
    }
    EXPECT_TRUE (source->playsBackwards());
    EXPECT_EQ (39, settle (39 * 40.0));
    EXPECT_EQ (60, settle (60 * 40.0 + 0.0));
    settle (61 * 40.0);
    EXPECT_FALSE (source->playsBackwards()) << "one step forward ends it";
}

TEST_F (SourceVideoClientThreadedTest, PositionsBeyondTheEndLoopOrBlankByPlaybackMode)
{
    ASSERT_TRUE (openAndLoad ("h264.mp4", false));
    // Loop (mode 0): 4000 ms clip, 5000 is 1000 in the second iteration.
    EXPECT_EQ (25, settle (5000));
    EXPECT_EQ (1, source->getIteration());

    source->setPlaybackMode (1);
    EXPECT_EQ (-1, pass (4100)) << "played once: nothing shows after the end";
    EXPECT_EQ (nullptr, source->getShownPicture());
    EXPECT_EQ (10, settle (400));

    // A partial track of 2000..3000: its position 500 is the clip's 2500.
    source->setPlaybackMode (0);
    onRenderThread ([this] { EXPECT_FALSE (source->handleEvent ("partialTrack", 2000, 1000, -1, -1)); });
    EXPECT_EQ (63, settle (520)) << "the part's 520 is the clip's 2520";
    // 1600 is beyond 1000 + 60: the second time round, 600 into the part.
    EXPECT_EQ (65, settle (1600));
    EXPECT_EQ (1, source->getIteration());
}

TEST_F (SourceVideoClientThreadedTest, ACueJumpIsServedAtTheExactFrame)
{
    ASSERT_TRUE (openAndLoad ("h264.mp4"));
    onRenderThread ([this] {
        EXPECT_TRUE (source->handleEvent ("cuePositionChanged", 2000, -1, -1, -1));
        EXPECT_TRUE (source->handleEvent ("locatorPositionChanged", 1, 3000, -1, -1));
        EXPECT_TRUE (source->handleEvent ("locatorPositionChanged", 9, 3000, -1, -1)); // no such locator: ignored
        EXPECT_TRUE (source->handleEvent ("loopChanged", 1, 1000, 1800, -1));
        EXPECT_FALSE (source->handleEvent ("somethingElse", 1, 2, 3, 4));
    });
    EXPECT_EQ (5, settle (200));
    EXPECT_EQ (50, settle (2000));
    EXPECT_EQ (75, settle (3000));
    EXPECT_EQ (25, settle (1000));
}

TEST_F (SourceVideoClientThreadedTest, FilesWithoutAPictureOrThatCannotBeReadGiveNoSource)
{
    TestMedia::run ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac",
                      media->file ("sound.m4a").getFullPathName() });
    media->file ("sound.m4a").copyFileTo (media->file ("sound.mp4"));
    media->file ("junk.mp4").replaceWithText ("not a video");
    for (const char* name : { "sound.m4a", "sound.mp4", "junk.mp4", "missing.mp4" })
    {
        replaceSource();
        EXPECT_FALSE (source->open (media->file (name).getFullPathName().toStdString(), false)) << name;
        EXPECT_FALSE (source->update (true)) << name;
    }
}

TEST_F (SourceVideoClientThreadedTest, ASecondOpenWhilePlayingSwitchesToTheNewFile)
{
    ASSERT_TRUE (openAndLoad ("h264.mp4"));
    EXPECT_EQ (30, settle (1200));
    const auto uri = media->file ("mjpeg.avi").getFullPathName().toStdString();
    // The open runs on the loading thread while the render thread keeps updating.
    std::atomic<bool> opening { true };
    std::thread opener ([&] {
        EXPECT_TRUE (source->open (uri, false));
        opening = false;
    });
    while (opening.load())
        pass (1200);
    opener.join();
    onRenderThread ([&] { EXPECT_TRUE (source->load (uri)); });
    EXPECT_EQ (81, source->getWidth());
    EXPECT_EQ (12, settle (480));
}

// An animated WebP, whose frames last 100 and 300 ms by turns, plays through the source as any
// clip; the source's servers change kind with the file opened, while the render thread draws.
TEST_F (SourceVideoClientThreadedTest, AnAnimatedWebpShowsEachFrameAtItsTimeLoopsAndGivesWayToAVideo)
{
    ASSERT_TRUE (openAndLoad ("alternating.webp"));
    EXPECT_EQ (96, source->getWidth());
    const auto length = source->getDuration();
    ASSERT_GT (length, TestMedia::startOfAlternatingFrame (11));
    for (int frame : { 0, 3, 11, 1, 6, 7 })
        EXPECT_EQ (frame, settle (TestMedia::startOfAlternatingFrame (frame))) << "jump to " << frame;
    EXPECT_EQ (1, settle (300.0)) << "the long frame still shows near its end";
    EXPECT_EQ (4, settle (length + 800.0)) << "the second time round";
    EXPECT_EQ (1, source->getIteration());

    const auto openWhileDrawing = [this] (const juce::String& name, double position) {
        const auto uri = media->file (name).getFullPathName().toStdString();
        std::atomic<bool> opening { true };
        std::thread opener ([&] {
            EXPECT_TRUE (source->open (uri, false));
            opening = false;
        });
        while (opening.load())
            pass (position);
        opener.join();
        bool loaded = false;
        onRenderThread ([&] { loaded = source->load (uri); });
        return loaded;
    };
    ASSERT_TRUE (openWhileDrawing ("h264.mp4", 500.0));
    EXPECT_EQ (80, source->getWidth());
    EXPECT_EQ (30, settle (1200));
    ASSERT_TRUE (openWhileDrawing ("alternating.webp", 1200.0));
    EXPECT_EQ (6, settle (1200));
}

} // namespace source_video_client_test
} // namespace video_test
