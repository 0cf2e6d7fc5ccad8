#include "engine/pads/PadAudioProcessor.h"
#include "maquillage/scripting/DataSourceRegistry.h"
#include "tests/engine/packs/FfmpegMediaCases.h"
#include "tests/engine/packs/PackTestSupport.h"
#include "video/core/Video.h"
#include "video/render/PreviewImage.h"
#include "video/render/SamplerCoreRenderTree.h"
#include "video/sources/SourceKinds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace video_test
{
namespace picture_on_a_playing_pad
{

using ffmpeg_media::Case;
using ffmpeg_media::Outcome;
using marlowfen_engine::Pad;
using marlowfen_engine::PadAudioProcessor;

constexpr int width = 160, height = 90;

/** The table's files that hold a picture: clips with or without their sound, and stills. */
std::vector<Case> filesWithAPicture()
{
    std::vector<Case> pictured;

    for (const auto& c : ffmpeg_media::cases)
        if (const juce::String made (c.arguments); c.outcome != Outcome::refused && (made.contains ("testsrc") || made.contains ("color=")))
            pictured.push_back (c);

    return pictured;
}

/** What ffmpeg shows of the file at the time, laid out as the program's default fit lays a picture
    into the output (scaled to cover it, centred, the overhang cut): BGRA rows. ffmpeg turns the
    picture as its display matrix says. Empty, with the reason in `why`, when it made none. */
juce::MemoryBlock ffmpegPictureAt (const juce::String& input, const juce::StringArray& inputOptions, double seconds,
                                   const juce::File& out, juce::String& why)
{
    // The picture shown at a time is the last one to start by then, counted from the first.
    const auto filter = "setpts=PTS-STARTPTS,select='lte(t\\," + juce::String (seconds, 4) + ")',scale="
                      + juce::String (width) + ":" + juce::String (height)
                      + ":force_original_aspect_ratio=increase:flags=area,crop=" + juce::String (width) + ":"
                      + juce::String (height);
    juce::StringArray arguments { "ffmpeg", "-v", "error", "-y", "-nostdin" };
    arguments.addArray (inputOptions);
    arguments.addArray ({ "-i", input, "-vf", filter, "-fps_mode", "passthrough", "-pix_fmt", "bgra", "-f", "rawvideo",
                          out.getFullPathName() });
    juce::ChildProcess process;
    juce::MemoryBlock bytes;
    constexpr size_t pictureSize = (size_t) width * height * 4;

    if (! process.start (arguments, juce::ChildProcess::wantStdErr | juce::ChildProcess::wantStdOut))
        why = "ffmpeg is missing";
    else if (const auto output = process.readAllProcessOutput(); ! process.waitForProcessToFinish (120000) || process.getExitCode() != 0)
        why = "ffmpeg could not decode " + input + ": " + output;
    else if (! out.loadFileAsData (bytes) || bytes.getSize() < pictureSize)
        why = "ffmpeg showed nothing of " + input + " by " + juce::String (seconds) + " s";
    else
        return juce::MemoryBlock (static_cast<const char*> (bytes.getData()) + bytes.getSize() - pictureSize, pictureSize);

    return {};
}

/** How far two pictures lie apart: the mean difference of their colours over blocks of 10 × 10
    pixels, 0..255. Blocks, because the renderer filters a large picture down otherwise than ffmpeg
    does; the blocks still follow what moves in the test picture (its gradient, its counter). */
double distance (const juce::Image& shown, const juce::MemoryBlock& bgra)
{
    constexpr int side = 10;
    const auto* bytes = static_cast<const std::uint8_t*> (bgra.getData());
    double total = 0.0;
    int blocks = 0;

    for (int by = 0; by < height; by += side)
        for (int bx = 0; bx < width; bx += side, ++blocks)
        {
            double difference[3] {};

            for (int y = by; y < by + side; ++y)
                for (int x = bx; x < bx + side; ++x)
                {
                    const auto c = shown.getPixelAt (x, y);
                    const auto* p = bytes + ((size_t) y * width + (size_t) x) * 4;
                    difference[0] += c.getBlue() - (int) p[0];
                    difference[1] += c.getGreen() - (int) p[1];
                    difference[2] += c.getRed() - (int) p[2];
                }

            for (const auto d : difference)
                total += std::abs (d) / (side * side) / 3.0;
        }

    return total / blocks;
}

/** The session of the video product with the program's import and source kinds: a file given to a
    pad is imported, loaded and played there, its sound rendered block by block here and its picture
    drawn by the session's video controller into a preview of 160 × 90. */
class PictureOnAPlayingPad : public pack_tests::PackCollectionFixture, public testing::WithParamInterface<Case>
{
protected:
    static constexpr double rate = 44100.0;
    static constexpr int block = 256;

    void SetUp() override
    {
        video::SourceKinds::setMakers (video::SourceKinds::builtIn());
        auto& s = startImportingSession();
        ASSERT_TRUE (waitForPads());
        s.getAudioProcessor()->prepareToPlay (rate, block);
        s.getAudioProcessor()->setMasterVolume (1.0f);
        s.setClockStopped (false);
        s.getAudioProcessor()->getMasterClock().start (0.0);
        video = std::make_unique<marlowfen_engine_video::Video> (s, folder.getChildFile ("render.log"));
        video->getRenderTree().setOffscreenOutputSize (width, height);
        // The program's default fit (the settings' "Video output ratio mode"): a picture covers the output.
        video->getRenderTree().settingChanged ("RatioMode", "1");
        video->getPreviewImage().setWanted (true);
        video->start();
        // The software renderer starts in a minute and more under a sanitizer on a loaded machine.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return video->isReady(); }, 180000));
    }

    void TearDown() override
    {
        video.reset();
        maquillage::DataSourceRegistry::deleteInstance();
    }

    /** Renders a block of the session's sound; the loudest sample heard so far. */
    float render()
    {
        buffer.clear();
        session->getAudioProcessor()->processBlock (buffer, midi);
        loudest = std::max (loudest, buffer.getMagnitude (0, block));
        return loudest;
    }

    /** The preview once it came to show the picture, within a minute (the decoder and the renderer
        run on threads of their own; the pad stands still meanwhile, as no sound is rendered), or the
        last one looked at; its distance from the picture. Given another picture, the preview must
        also lie nearer the one expected than that one. */
    juce::Image shown (const juce::MemoryBlock& expected, double tolerance, double& apart, const juce::MemoryBlock* awayFrom = nullptr)
    {
        // A picture the decoder has not yet moved on from can lie within the tolerance of the next
        // one too (they are 15 to 21 apart): the wait is for the picture nearer where it should be.
        juce::Image image;
        apart = -1.0;
        test_support::runMessageLoopUntil ([&] {
            image = video->getPreviewImage().get();
            if (! image.isValid() || image.getWidth() != width || image.getHeight() != height)
                return false;
            apart = distance (image, expected);
            return apart <= tolerance && (awayFrom == nullptr || apart < distance (image, *awayFrom));
        }, 60000);
        return image;
    }

    /** ffmpeg's picture of the file at the time; an animated WebP's from the frames ffmpeg made it
        from, as ffmpeg's WebP decoder reads no animation. */
    juce::MemoryBlock reference (const juce::File& file, double seconds, juce::String& why)
    {
        const auto& c = GetParam();
        const auto out = file.getSiblingFile (file.getFileNameWithoutExtension() + "-reference.bgra");

        if (c.outcome == Outcome::silentPicture && file.hasFileExtension ("webp"))
        {
            juce::StringArray tokens;
            tokens.addTokens (c.arguments, " ", "");
            const auto source = tokens.indexOf ("-i") + 1;
            return ffmpegPictureAt (tokens[source], { "-f", "lavfi" }, seconds, out, why);
        }

        return ffmpegPictureAt (file.getFullPathName(), {}, seconds, out, why);
    }

    std::unique_ptr<marlowfen_engine_video::Video> video;
    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;
    float loudest = 0.0f;
};

// The pictures the performer sees of a file played on a pad are ffmpeg's of the same moments: the
// first as the pad starts, a later one where the pad has played to, turned, scaled and fitted as
// the output fits any picture; its sound is heard, or silence for a clip without sound and a still.
TEST_P (PictureOnAPlayingPad, ShowsWhatFfmpegShowsAtTheStartAndWhereThePadHasPlayedTo)
{
    const auto& c = GetParam();

    media.createDirectory();
    const auto file = media.getChildFile (c.file);
    const auto made = ffmpeg_media::makeWithFfmpeg (c, file);
    ASSERT_TRUE (made.isEmpty()) << made;

    auto& pad = *session->getPad (1, 0);
    pad.setMediaPathText (file.getFullPathName());
    ASSERT_TRUE (waitForPads());
    ASSERT_EQ (pad.getPadState(), Pad::loaded) << pad.getMediaError();
    auto& processor = *static_cast<PadAudioProcessor*> (pad.getAudioProcessor());
    pad.setDirectPlay (true);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { render(); return pad.isPlaying(); }, 60000));

    // Lossy codecs, the renderer's own colour conversion and filtering: up to 7 of 255 apart. The
    // picture a second later lies 15 to 21 apart, one turned, fitted otherwise or missing 30 and more.
    constexpr double tolerance = 12.0;
    juce::String why;
    double apart = 0.0;
    const auto firstMs = processor.getPositionMs();
    const auto first = reference (file, firstMs / 1000.0, why);
    ASSERT_GT (first.getSize(), 0u) << why;
    shown (first, tolerance, apart);
    EXPECT_LE (apart, tolerance) << "at " << firstMs << " ms the preview lies " << apart << " from ffmpeg's picture";

    // On into the middle of a picture at every rate of the table, so that neither side is a frame out.
    constexpr double laterMs = 1220.0;
    const auto blockMs = block * 1000.0 / rate;
    for (int b = 0; b < (int) std::ceil ((laterMs - firstMs) / blockMs); ++b)
        render();
    const auto laterAtMs = processor.getPositionMs();
    const auto later = reference (file, laterAtMs / 1000.0, why);
    ASSERT_GT (later.getSize(), 0u) << why;
    const auto image = shown (later, tolerance, apart, c.outcome != Outcome::still ? &first : nullptr);
    EXPECT_LE (apart, tolerance) << "at " << laterAtMs << " ms the preview lies " << apart << " from ffmpeg's picture";

    if (c.outcome != Outcome::still)
    {
        // The pad keeps its clip on the beat: it plays on about as far as its sound was rendered.
        EXPECT_GT (laterAtMs, firstMs + 1000.0) << "the pad did not play on";
        EXPECT_LT (apart, distance (image, first)) << "the later picture is nearer the first one";
    }

    if (c.outcome == Outcome::sound)
        EXPECT_GT (loudest, 0.01f);
    else
        EXPECT_LT (loudest, 0.001f);
}

INSTANTIATE_TEST_SUITE_P (Formats, PictureOnAPlayingPad, testing::ValuesIn (filesWithAPicture()),
                          [] (const testing::TestParamInfo<Case>& info) { return ffmpeg_media::testNameOf (info.param); });

} // namespace picture_on_a_playing_pad
} // namespace video_test
