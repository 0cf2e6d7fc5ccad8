/*
 * Takes stills from small files made for the purpose and tells which frame was returned by reading
 * the number drawn into its pixels. The generated clip is made once and shared by the tests of the
 * suite, while each test gets an extractor of its own. Times are in milliseconds, the relative
 * position is a fraction of the length, and -1 leaves either unset. Pictures, short files and uris
 * that give no still are covered as well.
 */
#include "TestMedia.h"

#include "video/media/ImageExtractor.h"

#include <gtest/gtest.h>

namespace video_test
{
namespace image_extractor_test
{

using video::ImageExtractor;

class ImageExtractorTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        media = new TestMedia();
        // Four seconds at 25 frames a second give frames 0 to 99, each lasting 40 ms; the expected
        // frame numbers rest on this.
        media->make ("clip.mp4", 80, 48, "25", 4, { "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p" });
    }

    static void TearDownTestSuite()
    {
        delete media;
        media = nullptr;
    }

    static std::string path (const juce::String& name) { return media->file (name).getFullPathName().toStdString(); }

    /** The frame number the still carries; -1 for an invalid still. */
    static int frameOf (const juce::Image& still)
    {
        if (! still.isValid())
            return -1;
        const juce::Image::BitmapData pixels (still, juce::Image::BitmapData::readOnly);
        // Rows are copied one by one because an image line may be longer than its pixels, while
        // frameNumberOf gets them packed. The copy takes four bytes a pixel, so the still must
        // have that format.
        std::vector<std::uint8_t> bgra ((size_t) still.getWidth() * (size_t) still.getHeight() * 4);
        for (int y = 0; y < still.getHeight(); ++y)
            std::memcpy (bgra.data() + (size_t) y * (size_t) still.getWidth() * 4, pixels.getLinePointer (y), (size_t) still.getWidth() * 4);
        return TestMedia::frameNumberOf (bgra.data(), still.getWidth(), still.getHeight());
    }

    static TestMedia* media;
    ImageExtractor extractor;
};

TestMedia* ImageExtractorTest::media = nullptr;

TEST_F (ImageExtractorTest, TheStillIsTheFrameAtTheAskedOrDefaultTime)
{
    struct Case { double time, relative; int frame; };
    // 1200 / 40 is frame 30, half the length is frame 50, and with nothing given frame 10 is
    // expected. The last frame begins at 3960: 3 percent beyond that still gives it, 6 percent
    // beyond gives no still.
    for (const auto& c : { Case { 1200, -1, 30 }, Case { -1, -1, 10 }, Case { -1, 0.5, 50 }, Case { 0, -1, 0 },
                           Case { 3960 * 1.03, -1, 99 }, Case { 3960 * 1.06, -1, -1 } })
        EXPECT_EQ (c.frame, frameOf (extractor.getStillImage (path ("clip.mp4"), c.time, c.relative))) << c.time << " " << c.relative;
}

// The import's still of an animated WebP, which FFmpeg does not decode: the frame shown then.
TEST_F (ImageExtractorTest, TheStillOfAnAnimatedWebpIsItsFrameAtTheTime)
{
    media->makeAlternatingWebp ("alternating.webp", 96, 16, 12);
    struct Case { double time, relative; int frame; };
    for (const auto& c : { Case { 0, -1, 0 }, Case { 250, -1, 1 }, Case { 1650, -1, 8 }, Case { 2150, -1, 11 } })
        EXPECT_EQ (c.frame, frameOf (extractor.getStillImage (path ("alternating.webp"), c.time, c.relative))) << c.time;
}

TEST_F (ImageExtractorTest, AVeryShortFileGivesItsFirstPictureAndALargeOneIsScaledTo1080Lines)
{
    // 0.03 seconds is less than one frame of 40 ms. A time far past the end falls back to the
    // first picture here, unlike in the longer clip.
    media->make ("short.mkv", 80, 48, "25", 0.03, { "-c:v", "mjpeg", "-pix_fmt", "yuvj420p" });
    EXPECT_EQ (0, frameOf (extractor.getStillImage (path ("short.mkv"), 1500, -1)));

    media->make ("uhd.mkv", 3840, 2160, "25", 0.12, { "-c:v", "mjpeg", "-pix_fmt", "yuvj420p" });
    const auto still = extractor.getStillImage (path ("uhd.mkv"), -1, -1);
    EXPECT_EQ (1920, still.getWidth());
    EXPECT_EQ (1080, still.getHeight());
}

TEST_F (ImageExtractorTest, ImagesLoadAndWhatCannotBeAStillGivesNone)
{
    juce::Image picture (juce::Image::RGB, 6, 4, true);
    juce::FileOutputStream out (media->file ("picture.png"));
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    // The stream is still open when the extractor reads the file, so bytes left in its buffer
    // would be missing.
    out.flush();
    EXPECT_EQ (6, extractor.getStillImage (path ("picture.png"), -1, -1).getWidth());
    // A bitmap is a picture too, not a video the decoders would refuse.
    TestMedia::run ({ "ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=6x4", "-frames:v", "1",
                      "-pix_fmt", "bgr24", media->file ("picture.bmp").getFullPathName() });
    const auto bitmap = extractor.getStillImage (path ("picture.bmp"), -1, -1);
    // An invalid image has width 0, so this also stops the test before pixels are read.
    ASSERT_EQ (6, bitmap.getWidth());
    EXPECT_GT (bitmap.getPixelAt (2, 1).getRed(), 240);
    EXPECT_LT (bitmap.getPixelAt (2, 1).getGreen() + bitmap.getPixelAt (2, 1).getBlue(), 30);

    media->file ("junk.mp4").replaceWithText ("junk");
    // The bytes c0 af are an overlong form of the slash and not valid UTF-8. The literal is split
    // because the c of "clip" would otherwise be read as another hex digit.
    const std::string overlong = media->getFolder().getFullPathName().toStdString() + "/\xc0\xaf" "clip.mp4";
    for (const std::string uri : { path ("junk.mp4"), path ("missing.avi"), path ("shader.glsl"), std::string ("clip.mp4"),
                                   overlong, std::string ("device://video0"), std::string() })
        EXPECT_FALSE (extractor.getStillImage (uri, -1, -1).isValid()) << uri;
}

} // namespace image_extractor_test
} // namespace video_test
