#include "samples/ArtworkFiles.h"

#include <gtest/gtest.h>

namespace artwork_files_test
{

struct ArtworkFilesTest : testing::Test
{
    juce::TemporaryFile folderName;
    juce::File folder = folderName.getFile();

    juce::Image thumbnailOf (const juce::Image& picture)
    {
        const auto id = samples::ArtworkFiles::createFromImage (folder, picture, "art");
        EXPECT_FALSE (id.isEmpty());
        return juce::ImageFileFormat::loadFrom (samples::ArtworkFiles::getFile (folder, id, true));
    }

    ~ArtworkFilesTest() override { folder.deleteRecursively(); }
};

} // namespace artwork_files_test

using namespace artwork_files_test;

// A picture ten times the thumbnail's width made of one-pixel black and white columns becomes an
// even grey: every source pixel counts, where picking pixels would give black, white or stripes.
TEST_F (ArtworkFilesTest, AThumbnailAveragesTheFineDetailItCannotShow)
{
    juce::Image stripes (juce::Image::RGB, 2000, 1000, false);
    for (int x = 0; x < stripes.getWidth(); ++x)
        stripes.clear ({ x, 0, 1, stripes.getHeight() }, x % 2 == 0 ? juce::Colours::black : juce::Colours::white);

    const auto thumbnail = thumbnailOf (stripes);
    ASSERT_EQ (thumbnail.getWidth(), 200);
    ASSERT_EQ (thumbnail.getHeight(), 100);

    for (int y = 2; y < 98; y += 7)
        for (int x = 2; x < 198; x += 5)
            EXPECT_NEAR (thumbnail.getPixelAt (x, y).getBrightness(), 0.5f, 0.08f) << x << "," << y;
}

// Colours, transparency and the picture's orientation come through as they were.
TEST_F (ArtworkFilesTest, AThumbnailKeepsColoursTransparencyAndWhichWayIsUp)
{
    juce::Image picture (juce::Image::ARGB, 800, 400, true);
    picture.clear ({ 0, 0, 800, 200 }, juce::Colour (0xffff0000));   // red above
    picture.clear ({ 0, 200, 800, 200 }, juce::Colour (0x800000ff)); // half-transparent blue below

    const auto thumbnail = thumbnailOf (picture);
    ASSERT_EQ (thumbnail.getHeight(), 100);
    const auto top = thumbnail.getPixelAt (100, 10), bottom = thumbnail.getPixelAt (100, 90);
    EXPECT_EQ (top.getRed(), 255);
    EXPECT_EQ (top.getBlue(), 0);
    EXPECT_EQ (top.getAlpha(), 255);
    EXPECT_NEAR (bottom.getAlpha(), 128, 2);
    EXPECT_EQ (bottom.getRed(), 0);
    EXPECT_NEAR (bottom.getBlue(), 255, 6); // kept premultiplied: a half-transparent pixel loses a bit of its colour
}

// Pictures of any shape make a thumbnail of bounded size: a one-pixel sliver of ten thousand lines,
// a single pixel, a picture as wide as a thumbnail.
TEST_F (ArtworkFilesTest, ThumbnailsOfExtremeShapesStayBounded)
{
    const struct { int width, height, thumbnailHeight; } cases[] = {
        { 1, 10000, samples::ArtworkFiles::maximumThumbnailHeight },
        { 1, 1, 200 },
        { 10000, 1, 1 },
        { 200, 150, 150 },
    };

    for (const auto& c : cases)
    {
        juce::Image picture (juce::Image::RGB, c.width, c.height, false);
        picture.clear (picture.getBounds(), juce::Colours::orange);
        const auto thumbnail = thumbnailOf (picture);
        EXPECT_EQ (thumbnail.getWidth(), 200) << c.width << "x" << c.height;
        EXPECT_EQ (thumbnail.getHeight(), c.thumbnailHeight) << c.width << "x" << c.height;
        folder.deleteRecursively();
    }
}
