/*
 * Paints a vice::SlicedImage at several sizes and checks for each target pixel which source pixel
 * it shows. The source image encodes its coordinates in its colours, so expectPixels can compare a
 * rendering with a function from target to source position. The cases cover stretching along one
 * row and column, tiling, scaling the whole image, tinting, setting an image again and cloning.
 */
#include "base/vice/SlicedImage.h"

#include <gtest/gtest.h>

#include <functional>

namespace sliced_image_test
{

/** A 10 x 10 image whose pixel (x, y) has red 20x + 10 and green 20y + 10, so every pixel of a
    rendering tells where in the image it came from. */
juce::Image makeImage()
{
    // The largest channel value is 20 * 9 + 10 = 190, so no cast wraps round. Neighbours differ by
    // 20, far more than the tolerance of 3 used for stretched images.
    juce::Image image (juce::Image::ARGB, 10, 10, true);

    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (20 * x + 10), (juce::uint8) (20 * y + 10), (juce::uint8) 0));

    return image;
}

// Paints onto a cleared image, so places the sliced image leaves out keep an alpha of 0.
juce::Image paintAt (vice::SlicedImage& sliced, int width, int height)
{
    sliced.setSize (width, height);
    juce::Image target (juce::Image::ARGB, width, height, true);
    juce::Graphics g (target);
    sliced.paint (g, {});
    return target;
}

/** Where a target position shows from along one axis, with the stretch position 4. */
int sliceSource (int target, int extra)
{
    // With 20 extra pixels, target 3 shows source 3, targets 4 to 23 show source 4, and target 25
    // shows 25 - 20 = 5.
    if (target < 4)
        return target;

    return target < 4 + extra ? 4 : target - extra;
}

/** Every pixel shows its source pixel; a stretched image may blend by a few steps. */
void expectPixels (const juce::Image& image, const std::function<juce::Point<int> (int, int)>& sourceOf, int tolerance = 0)
{
    // The first wrong pixel ends this function, so one fault gives one message with its
    // coordinates, not hundreds.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto source = sourceOf (x, y);
            const auto pixel = image.getPixelAt (x, y);
            ASSERT_NEAR (pixel.getRed(), 20 * source.x + 10, tolerance) << x << "," << y;
            ASSERT_NEAR (pixel.getGreen(), 20 * source.y + 10, tolerance) << x << "," << y;
            ASSERT_NEAR (pixel.getAlpha(), 255, tolerance) << x << "," << y;
        }
}

TEST (SlicedImageTest, TheStretchRowAndColumnFillTheExtraSizeAtThreeSizes)
{
    vice::SlicedImage sliced;
    sliced.setImage (makeImage(), 4, 4, false);

    // One object goes through all three sizes, so a rendering kept from the previous size would be
    // noticed. At 25 x 17 the extra size is 15 across and 7 down.
    for (const auto& size : { std::pair { 30, 10 }, std::pair { 10, 30 }, std::pair { 25, 17 } })
    {
        const int width = size.first, height = size.second;
        SCOPED_TRACE (juce::String (width) + "x" + juce::String (height));
        const auto image = paintAt (sliced, width, height);
        expectPixels (image, [&] (int x, int y) { return juce::Point<int> (sliceSource (x, width - 10), sliceSource (y, height - 10)); });
    }

    sliced.setSize (30, 10);
    EXPECT_EQ (sliced.getSourceX (3), 3);
    EXPECT_EQ (sliced.getSourceX (10), 4);
    EXPECT_EQ (sliced.getSourceX (25), 5);
}

TEST (SlicedImageTest, WithoutStretchPositionsTheImageIsTiledOrStretched)
{
    vice::SlicedImage sliced;
    sliced.setImage (makeImage(), -1, -1, false);

    // When only one side grows the image repeats, so target x = 23 shows source 3. When both grow
    // it is scaled as a whole, so at 20 x 20 target 7 shows source 3.
    expectPixels (paintAt (sliced, 30, 10), [] (int x, int y) { return juce::Point<int> (x % 10, y); });
    expectPixels (paintAt (sliced, 10, 25), [] (int x, int y) { return juce::Point<int> (x, y % 10); });
    expectPixels (paintAt (sliced, 20, 20), [] (int x, int y) { return juce::Point<int> (x / 2, y / 2); }, 3);

    // Below the image's own size nothing is painted, not even a cropped part.
    const auto small = paintAt (sliced, 5, 5);
    EXPECT_EQ (small.getPixelAt (2, 2).getAlpha(), 0);
}

TEST (SlicedImageTest, TheTintCoversTheRenderingAndRendersAgain)
{
    vice::SlicedImage sliced;
    sliced.setImage (makeImage(), 4, 4, false);
    // This first painting creates a rendering at 12 x 12. The second one has the same size, so
    // only the changed tint can cause it to be made again.
    paintAt (sliced, 12, 12);

    sliced.tint = juce::Colours::blue;
    const auto tinted = paintAt (sliced, 12, 12);
    EXPECT_EQ (tinted.getPixelAt (0, 0), juce::Colours::blue);
    EXPECT_EQ (tinted.getPixelAt (11, 11), juce::Colours::blue);
}

TEST (SlicedImageTest, SettingTheSameImageKeepsItsSettings)
{
    // The image is made once and passed twice, since copies of a juce::Image share their pixels
    // while a second makeImage() call would give a different image.
    const auto image = makeImage();
    vice::SlicedImage sliced;
    sliced.setImage (image, 4, 4, false);
    sliced.setSize (40, 40);
    sliced.setImage (image, 4, 4, false);
    EXPECT_EQ (sliced.getTargetWidth(), 40);

    // An empty image clears the stretch positions and leaves no extra size, whatever positions are
    // passed with it.
    sliced.setImage ({}, 4, 4, false);
    EXPECT_EQ (sliced.getStretchRow(), -1);
    EXPECT_EQ (sliced.getExtraWidth(), 0);
}

TEST (SlicedImageTest, AStretchPositionOutsideTheImageStretchesTheWholeImage)
{
    vice::SlicedImage sliced;
    // Both 40 and -7 lie outside 0 to 9, so the result is the same as without stretch positions at
    // this size.
    sliced.setImage (makeImage(), 40, -7, false);
    expectPixels (paintAt (sliced, 20, 20), [] (int x, int y) { return juce::Point<int> (x / 2, y / 2); }, 3);
}

TEST (SlicedImageTest, AClonePaintsTheSame)
{
    vice::SlicedImage sliced;
    sliced.setImage (makeImage(), 4, 4, false);
    sliced.setSize (30, 30);
    const auto clone = sliced.clone();
    // Checked before paintAt, which sets the size again and would hide a clone that had lost it.
    EXPECT_EQ (clone->getTargetWidth(), 30);
    expectPixels (paintAt (*clone, 30, 30), [] (int x, int y) { return juce::Point<int> (sliceSource (x, 20), sliceSource (y, 20)); });
}

} // namespace sliced_image_test
