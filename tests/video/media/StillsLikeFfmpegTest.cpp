#include "TestMedia.h"

#include "tests/engine/packs/FfmpegMediaCases.h"

#include "video/media/ImageExtractor.h"
#include "video/sources/BgraPicture.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace video_test
{
namespace stills_like_ffmpeg
{

/** A file performers bring, made by ffmpeg, and when its picture is looked at. */
struct Case
{
    const char* file;
    const char* arguments;
    double ms;
    /** The turn the container is then tagged with (ffmpeg_media::Case::retag); null for none. */
    const char* retag = nullptr;
};

const Case cases[] = {
    { "turned.mp4", "-f lavfi -i testsrc=s=160x96:r=25:d=2 -c:v libx264 -preset ultrafast", 0.0, "-metadata:s:v:0 rotate=90" },
    { "turned-later.mp4", "-f lavfi -i testsrc=s=160x96:r=25:d=2 -c:v libx264 -preset ultrafast", 1000.0, "-metadata:s:v:0 rotate=270" },
    { "upside-down.mov", "-f lavfi -i testsrc=s=160x96:r=25:d=2 -c:v libx264 -preset ultrafast", 0.0, "-metadata:s:v:0 rotate=180" },
    { "theora.ogv", "-f lavfi -i testsrc=s=160x96:r=25:d=2 -c:v libtheora -q:v 10", 0.0 },
    { "theora-later.ogv", "-f lavfi -i testsrc=s=160x96:r=25:d=2 -c:v libtheora -q:v 10", 1000.0 },
    { "animated.gif", "-f lavfi -i testsrc=s=160x96:r=10:d=2", 0.0 },
    { "animated.apng", "-f lavfi -i testsrc=s=160x96:r=10:d=2 -f apng", 0.0 },
    { "still.webp", "-f lavfi -i testsrc=s=160x96 -frames:v 1 -lossless 1", 0.0 },
    { "still.tiff", "-f lavfi -i testsrc=s=160x96 -frames:v 1", 0.0 },
};

class StillsLikeFfmpeg : public testing::TestWithParam<Case>
{
protected:
    /** ffmpeg's own decode of the picture at the time, at the size given, as BGRA bytes. */
    juce::MemoryBlock ffmpegPicture (const juce::File& file, double ms, int width, int height)
    {
        const auto raw = media.file ("decoded.bgra");
        juce::StringArray arguments { "ffmpeg", "-v", "error", "-y", "-nostdin", "-ss", juce::String (ms / 1000.0), "-i",
                                      file.getFullPathName(), "-frames:v", "1", "-vf",
                                      "scale=" + juce::String (width) + ":" + juce::String (height), "-f", "rawvideo",
                                      "-pix_fmt", "bgra", raw.getFullPathName() };
        TestMedia::run (arguments);
        juce::MemoryBlock bytes;
        raw.loadFileAsData (bytes);
        return bytes;
    }

    TestMedia media;
};

/** The mean difference of the colour channels, 0 to 255. */
double meanDifference (const juce::Image& image, const juce::MemoryBlock& bgra)
{
    const auto* bytes = static_cast<const std::uint8_t*> (bgra.getData());
    double total = 0.0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto colour = image.getPixelAt (x, y);
            const auto* p = bytes + ((size_t) y * (size_t) image.getWidth() + (size_t) x) * 4;
            total += std::abs (colour.getBlue() - p[0]) + std::abs (colour.getGreen() - p[1]) + std::abs (colour.getRed() - p[2]);
        }

    return total / (3.0 * image.getWidth() * image.getHeight());
}

// The program's picture of the file (the still the import keeps and the pad shows) is the picture
// ffmpeg decodes at that time: stood upright, in its colours, its frame.
TEST_P (StillsLikeFfmpeg, TheProgramsPictureIsFfmpegsOwnDecode)
{
    const auto& c = GetParam();
    const auto file = media.file (c.file);
    const auto made = ffmpeg_media::makeWithFfmpeg ({ c.file, c.arguments, ffmpeg_media::Outcome::still,
                                                      ffmpeg_media::Case::Damage::none, c.retag }, file);
    ASSERT_TRUE (made.isEmpty()) << made;

    const auto still = video::ImageExtractor().getStillImage (file.getFullPathName().toStdString(), c.ms, -1.0);
    ASSERT_TRUE (still.isValid());
    const auto expected = ffmpegPicture (file, c.ms, still.getWidth(), still.getHeight());
    ASSERT_EQ (expected.getSize(), (size_t) still.getWidth() * (size_t) still.getHeight() * 4);
    EXPECT_LT (meanDifference (still, expected), 12.0);
}

INSTANTIATE_TEST_SUITE_P (Files, StillsLikeFfmpeg, testing::ValuesIn (cases), [] (const testing::TestParamInfo<Case>& info) {
    return juce::String (info.param.file).replaceCharacters (".-", "__").toStdString();
});

// A picture over the bounded decoder's size is shown downscaled, as players do; one too large to
// decode at all is refused.
TEST_F (StillsLikeFfmpeg, AHugePictureIsShownDownscaled)
{
    const auto file = media.file ("huge.jpg");
    TestMedia::run ({ "ffmpeg", "-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i", "color=c=orange:s=8000x8000", "-frames:v",
                      "1", file.getFullPathName() });
    ASSERT_TRUE (file.existsAsFile()) << "ffmpeg is missing";

    const auto picture = video::BgraPicture::read (file);
    ASSERT_TRUE (picture.has_value());
    EXPECT_EQ (picture->height, video::BgraPicture::maxDownscaledLines);
    EXPECT_EQ (picture->width, video::BgraPicture::maxDownscaledLines);
    const auto* centre = picture->pixels.data() + ((size_t) picture->height / 2 * (size_t) picture->width + (size_t) picture->width / 2) * 4;
    EXPECT_NEAR (centre[2], 255, 8);   // orange: red, some green, no blue
    EXPECT_NEAR (centre[0], 0, 8);
}

} // namespace stills_like_ffmpeg
} // namespace video_test
