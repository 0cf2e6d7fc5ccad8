// The slide videos made for the video sites: their timeline, their pictures and the finished file
// as FFmpeg's own tools see it.
#include "remote_media/transcode/Manager.h"
#include "remote_media/transcode/SlidePainter.h"
#include "remote_media/transcode/SlideTimeline.h"
#include "remote_media/transcode/VideoEncoderZtVideo.h"
#include "tests/remote_media/support/MediaTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace webm_slide_video_tests
{

using remote_media_test::MediaTools;
using transcode::SlideTimeline;
using Kind = SlideTimeline::Kind;

remote_media::TracklistEntry entry (int startMs, juce::String artist = {}, juce::String title = {}, juce::Image artwork = {})
{
    return { std::move (artist), std::move (title), startMs, std::move (artwork) };
}

juce::Image filled (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

/** The picture times of a slide video, counted from its first picture; the muxer moves every track
    by the few milliseconds of sound that lie before zero (the codec's priming), which must not
    exceed one sound packet. */
std::vector<juce::int64> slideTimesOf (const juce::File& video)
{
    auto times = MediaTools::videoFrameTimesMs (video);

    if (times.empty())
        return times;

    const auto shift = times.front();
    EXPECT_LT (shift, 30);

    for (auto& time : times)
        time -= shift;

    return times;
}

std::vector<juce::int64> timesOf (const std::vector<SlideTimeline::Slide>& slides)
{
    std::vector<juce::int64> times;

    for (const auto& slide : slides)
        times.push_back (slide.timeMs);

    return times;
}

TEST (SlideTimeline, PlansOnePictureAtEachTimeInOrder)
{
    struct Case
    {
        const char* name;
        juce::Array<remote_media::TracklistEntry> tracklist;
        int closing;
        std::vector<juce::int64> times;
        std::vector<Kind> kinds;
    };

    const auto e = Kind::entry, b = Kind::black, c = Kind::closing;
    const Case cases[] = {
        { "empty", {}, 0, { 0, 120080 }, { b, b } },
        { "two tracks", { entry (0, "A"), entry (60000, "B") }, 0, { 0, 60000, 120080 }, { e, e, b } },
        { "closing slides", { entry (30000, "A") }, 3, { 0, 30000, 120080, 121080, 122080 }, { b, e, c, c, c } },
        // The sites' per-second timeline starts with two entries at 0: one picture there, not three.
        { "per second", { entry (0), entry (0), entry (1000), entry (2000) }, 0, { 0, 1000, 2000, 120080 }, { e, e, e, b } },
        // A track listed before an earlier one takes the earlier one's place, never goes back in time.
        { "out of order", { entry (50000, "A"), entry (20000, "B") }, 0, { 0, 50000, 120080 }, { b, e, b } },
        { "beyond the end", { entry (500000, "A") }, 1, { 0, 500000 }, { b, c } },
    };

    for (const auto& test : cases)
    {
        const auto slides = SlideTimeline::plan (test.tracklist, 120000, test.closing);
        EXPECT_EQ (timesOf (slides), test.times) << test.name;
        std::vector<Kind> kinds;

        for (const auto& slide : slides)
            kinds.push_back (slide.kind);

        EXPECT_EQ (kinds, test.kinds) << test.name;
    }
}

// Artwork of any size is scaled into its area: the margins stay black, the area shows the artwork.
TEST (SlidePainter, ScalesArtworkIntoItsArea)
{
    juce::Image frame (juce::Image::ARGB, 1920, 1080, true);
    const auto huge = filled (juce::Colours::red, 4000, 4000);

    transcode::SlidePainter::paintEntry (frame, entry (0, {}, {}, huge));
    EXPECT_EQ (frame.getPixelAt (960, 540), juce::Colours::red);
    EXPECT_EQ (frame.getPixelAt (960, 2), juce::Colours::red);
    EXPECT_EQ (frame.getPixelAt (50, 540), juce::Colours::black);
    EXPECT_EQ (frame.getPixelAt (1919 - 50, 540), juce::Colours::black);

    // With an artist the artwork keeps to the left third and the caption is drawn beside it.
    transcode::SlidePainter::paintEntry (frame, entry (0, "Artist", "Title", huge));
    EXPECT_EQ (frame.getPixelAt (320, 540), juce::Colours::red);
    EXPECT_EQ (frame.getPixelAt (640 - 70, 540), juce::Colours::black);
    const juce::Image::BitmapData pixels (frame, 640, 0, 1280, 1080);
    int white = 0;

    for (int y = 0; y < 1080; y += 2)
        for (int x = 0; x < 1280; x += 2)
            white += pixels.getPixelColour (x, y).getBrightness() > 0.9f ? 1 : 0;

    EXPECT_GT (white, 100);
}

// Every frame given reaches the file, at its own time: the codec is drained when it closes (the
// MPEG-4 container's codec holds frames back to look ahead; VP8 as the slides use it does not).
TEST (VideoEncoder, WritesEveryFrameAtItsTime)
{
    MediaTools tools;

    for (const auto* name : { "frames.webm", "frames.mp4" })
    {
        const auto file = tools.file (name);
        transcode::VideoEncoderZtVideo encoder;
        ASSERT_TRUE (encoder.open (file, 640, 360)) << name;
        std::vector<juce::int64> times;

        for (int i = 0; i < 40; ++i)
        {
            times.push_back (i * 250);
            const auto colour = juce::Colour ((juce::uint32) (0xff000000 | (i * 0x050301)));
            ASSERT_TRUE (encoder.encodeFrame (filled (colour, 640, 360), i * 250, i)) << name;
        }

        // Going back in time, or two pictures at one time, is refused.
        EXPECT_FALSE (encoder.repeatFrame (times.back(), 99));
        EXPECT_FALSE (encoder.repeatFrame (10, 99));
        ASSERT_TRUE (encoder.close()) << name;
        auto written = MediaTools::videoFrameTimesMs (file);
        std::sort (written.begin(), written.end()); // in presentation order
        EXPECT_EQ (written, times) << name;
        EXPECT_EQ (MediaTools::decodingErrors (file), "") << name;
    }
}

class WebmVideo : public ::testing::Test
{
protected:
    juce::File makeSound (const juce::String& name, double seconds)
    {
        return tools.generate (name, "aevalsrc=0.5*sin(2*PI*440*t)|0.5*sin(2*PI*554*t):s=44100:d=" + juce::String (seconds),
                               { "-c:a", "pcm_s16le" });
    }

    /** Converts into a video; the result of the job. */
    static bool convert (const juce::File& sound, const juce::File& video, juce::Array<remote_media::TracklistEntry> tracklist,
                         int closing)
    {
        auto job = transcode::Manager::getInstance().makeJob (sound.getFullPathName(), video.getFullPathName(), closing, tracklist);
        return job != nullptr && job->run (nullptr, nullptr);
    }

    MediaTools tools;
};

// The pictures appear when their tracks start, one per time, in order, up to the end of the sound;
// the sound is all there, and everything decodes.
TEST_F (WebmVideo, ShowsEachTrackFromItsStartWithTheWholeSound)
{
    const auto sound = makeSound ("performance.wav", 6.0);
    ASSERT_TRUE (sound.existsAsFile());
    const auto video = tools.file ("performance.webm");
    const juce::Array<remote_media::TracklistEntry> tracklist { entry (0, "First", "Opening", filled (juce::Colours::red, 800, 800)),
                                                                 entry (1500, "Second", {}, filled (juce::Colours::blue, 300, 200)),
                                                                 entry (4000, {}, "Third", filled (juce::Colours::green, 3000, 1000)) };
    ASSERT_TRUE (convert (sound, video, tracklist, 3));

    EXPECT_EQ (MediaTools::probe (video, "v:0", "stream=codec_name"), "vp8");
    EXPECT_EQ (MediaTools::probe (video, "v:0", "stream=width"), "1920");
    EXPECT_EQ (MediaTools::probe (video, "a:0", "stream=codec_name"), "vorbis");
    // Cut where the sound ends: the first of the ending pictures is the last one kept.
    EXPECT_EQ (slideTimesOf (video), (std::vector<juce::int64> { 0, 1500, 4000, 6080 }));
    EXPECT_EQ (MediaTools::decodingErrors (video), "");
    EXPECT_NEAR ((double) tools.decodePcm (video).getSize() / 4, 6.0 * 44100, 2048);

    // The made file replaced the picture-only one; no muxing leftovers remain.
    EXPECT_EQ (tools.file ("performance.webm").getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*_mux*"), 0);
}

// The sound of the video is the sound the transcoder writes as Ogg Vorbis, copied whole.
TEST_F (WebmVideo, CopiesTheConvertedSoundUnchanged)
{
    const auto sound = makeSound ("copy.wav", 3.0);
    const auto ogg = tools.file ("copy.ogg");
    auto job = transcode::Manager::getInstance().makeJob (sound.getFullPathName(), ogg.getFullPathName(), 0, {});
    ASSERT_TRUE (job->run (nullptr, nullptr));
    const auto video = tools.file ("copy.webm");
    ASSERT_TRUE (convert (sound, video, {}, 0));
    EXPECT_TRUE (tools.decodePcm (video) == tools.decodePcm (ogg));
}

// A stopped sound conversion still leaves a video of what was converted, but is reported as failed.
TEST_F (WebmVideo, StoppedConversionIsAFailure)
{
    const auto sound = makeSound ("stopped.wav", 2.0);
    const auto video = tools.file ("stopped.webm");
    auto job = transcode::Manager::getInstance().makeJob (sound.getFullPathName(), video.getFullPathName(), 0, {});
    EXPECT_FALSE (job->run ([] (void*, juce::int64, juce::int64) { return false; }, nullptr));
    EXPECT_TRUE (video.existsAsFile());
    EXPECT_EQ (MediaTools::decodingErrors (video), "");
}

// Uploads of different sites convert at the same time, each with its own tracklist.
TEST_F (WebmVideo, ConversionsOnSeveralThreadsKeepTheirOwnTracklists)
{
    const auto sound = makeSound ("shared.wav", 3.0);
    const juce::Array<remote_media::TracklistEntry> lists[] = { { entry (0, "A"), entry (1000, "B") }, { entry (0, "C"), entry (2000, "D") } };
    bool results[2] = {};
    std::vector<std::thread> threads;

    for (int i = 0; i < 2; ++i)
        threads.emplace_back ([&, i] { results[i] = convert (sound, tools.file ("thread" + juce::String (i) + ".webm"), lists[i], 2); });

    for (auto& thread : threads)
        thread.join();

    EXPECT_TRUE (results[0] && results[1]);
    EXPECT_EQ (slideTimesOf (tools.file ("thread0.webm")), (std::vector<juce::int64> { 0, 1000, 3080 }));
    EXPECT_EQ (slideTimesOf (tools.file ("thread1.webm")), (std::vector<juce::int64> { 0, 2000, 3080 }));
}

} // namespace webm_slide_video_tests
