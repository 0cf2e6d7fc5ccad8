/*
 * Checks PreviewImage, which hands frames from a storing thread to a reader: frames arrive whole
 * and under their own serial, a repeated size costs no allocation, and channels keep their order
 * while alpha becomes opaque. The first two tests store frames of a single grey level made by
 * greyFrame, and uniformLevel turns what comes back into a number to compare.
 */
#include "video/render/PreviewImage.h"

#include "tests/support/AllocationGuard.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>
#include <vector>

namespace video
{
namespace preview_image_test
{

/** RGBA rows of one grey level, so a picture mixed from two frames shows at once. */
std::vector<unsigned char> greyFrame (int width, int height, int level)
{
    std::vector<unsigned char> rgba ((size_t) width * (size_t) height * 4, (unsigned char) level);
    // Alpha is every fourth byte from index 3; it is set to 255 whatever the level, so the grey
    // comes back unchanged.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return rgba;
}

/** The picture's grey level when every pixel has the same one, else -1. */
int uniformLevel (const juce::Image& picture)
{
    // Just red is returned, which is enough for a grey picture. An invalid picture has no pixels
    // to compare and gives 0 rather than -1, so validity is checked separately where it matters.
    const auto first = picture.getPixelAt (0, 0);
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y) != first)
                return -1;
    return first.getRed();
}

TEST (PreviewImage, AReaderAlwaysGetsAWholeFrameWithItsOwnSerialWhileTheRenderThreadStores)
{
    PreviewImage image;
    EXPECT_FALSE (image.get().isValid()) << "nothing stored yet";

    constexpr int width = 48, height = 27, frames = 3000;
    // All levels are made beforehand, so the storing thread does nothing but store and meets the
    // reader as often as it can.
    std::vector<std::vector<unsigned char>> levels;
    for (int level = 0; level < 256; ++level)
        levels.push_back (greyFrame (width, height, level));

    std::atomic<bool> done { false };
    std::thread renderThread ([&]
    {
        for (int frame = 1; frame <= frames; ++frame)
            image.store (width, height, levels[(size_t) frame % 256].data());
        done.store (true);
    });

    int reads = 0, lastSerial = 0;
    // The second condition keeps the loop going until one picture has been checked, even if the
    // storing thread finishes first.
    while (! done.load() || reads == 0)
    {
        int serial = 0;
        const auto picture = image.get (&serial);
        if (! picture.isValid())
            continue;
        ++reads;
        ASSERT_EQ (width, picture.getWidth());
        ASSERT_EQ (serial % 256, uniformLevel (picture)) << "frame " << serial << " came torn or under another serial";
        // Equal serials are allowed, as the reader may come back before a new frame is stored.
        ASSERT_GE (serial, lastSerial) << "an older frame came back";
        lastSerial = serial;
    }
    renderThread.join();

    int serial = 0;
    // This call also fills in the serial compared next. The level expected is 3000 % 256 = 184,
    // which neither an empty picture (0) nor a mixed one (-1) gives.
    EXPECT_EQ (frames % 256, uniformLevel (image.get (&serial))) << "the last frame is the one kept";
    EXPECT_EQ (frames, serial);
    EXPECT_EQ (frames, image.getSerial());
}

TEST (PreviewImage, AFrameOfTheSizeStoredBeforeAllocatesNothingAndANewSizeIsTaken)
{
    PreviewImage image;
    const auto small = greyFrame (16, 9, 40), large = greyFrame (64, 36, 200);
    for (int turn = 0; turn < 3; ++turn) // each of the pictures that take turns gets the size once
    {
        image.store (64, 36, large.data());
        image.get();
    }

    // The allocations of the turns above are forgiven; from here the size is known.
    test_support::AllocationGuard::resetViolations();
    for (int frame = 0; frame < 6; ++frame)
    {
        {
            const test_support::AllocationGuard::ScopedRealTimeSection renderThread;
            image.store (64, 36, large.data());
        }
        // Reading after every second store covers both cases: stores 2 and 4 follow a frame nobody
        // fetched, stores 1, 3 and 5 one that was.
        if (frame % 2 == 0)
            image.get(); // the reader trades pictures with the render thread
    }
    EXPECT_EQ (0, test_support::AllocationGuard::getViolations()) << test_support::AllocationGuard::getReport();

    // A smaller picture at another level: anything left of the larger one would show as 200 or as
    // a mixture.
    image.store (16, 9, small.data());
    const auto picture = image.get();
    EXPECT_EQ (16, picture.getWidth());
    EXPECT_EQ (9, picture.getHeight());
    EXPECT_EQ (40, uniformLevel (picture));
}

TEST (PreviewImage, EachChannelKeepsItsPlaceAndWhatTheMixLeftTranslucentShowsOpaque)
{
    // Rows of distinct pixels, of an odd width so that no copy in whole vectors fits a row.
    struct Pixel
    {
        unsigned char r, g, b, a;
    };
    // The last two pixels are translucent, and their colours must come through unscaled: { 200,
    // 100, 50, 0 } is expected as opaque (200, 100, 50).
    const Pixel row[] = { { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 }, { 1, 2, 3, 4 }, { 200, 100, 50, 0 } };
    constexpr int width = 5, height = 3;
    std::vector<unsigned char> rgba;
    // The row number is added to red so that swapped rows show. It wraps at 256: the first pixel's
    // red is 255, 0 and 1 down the rows, and the expected colour below wraps alike.
    for (int y = 0; y < height; ++y)
        for (const auto& p : row)
            rgba.insert (rgba.end(), { (unsigned char) (p.r + y), p.g, p.b, p.a });

    PreviewImage image;
    image.store (width, height, rgba.data());
    const auto picture = image.get();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto& p = row[x];
            EXPECT_EQ (juce::Colour ((juce::uint8) (p.r + y), p.g, p.b, (juce::uint8) 255), picture.getPixelAt (x, y)) << x << "," << y;
        }
}

} // namespace preview_image_test
} // namespace video
