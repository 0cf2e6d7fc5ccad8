/*
 * Checks the drawing helpers by exact numbers wherever the result can be worked out, and by
 * comparison where it depends on the font. The pixel tests build tiny images from premultiplied
 * values, run one helper on them and read the stored bytes back, so no conversion to and from
 * plain colours blurs the result. The rotation and text tests draw into small images and look at
 * single pixels.
 */
#include "base/vice/DrawingFunctions.h"

#include <gtest/gtest.h>

namespace drawing_functions_test
{

TEST (DrawingFunctions, MeasureTextWidthsScalesTheFontHeight)
{
    const juce::Font font (20.0f);
    int small = -1, normal = -1, large = -1;
    vice::measureTextWidths ("Calderwave", font, 1.0f, 1.0f, small, normal, large);
    EXPECT_GT (normal, 0);
    EXPECT_EQ (small, normal);
    EXPECT_EQ (large, normal);
    // Widths are rounded up to whole pixels, so text given this much room is not cut.
    EXPECT_EQ (normal, (int) std::ceil (font.getStringWidthFloat ("Calderwave")));

    vice::measureTextWidths ("Calderwave", font, 0.5f, 2.0f, small, normal, large);
    EXPECT_LT (small, normal);
    EXPECT_GT (large, normal);

    // The three variables still hold widths from the call above, so this also shows that empty
    // text writes zeros instead of leaving them alone.
    vice::measureTextWidths ({}, font, 0.5f, 2.0f, small, normal, large);
    EXPECT_EQ (small + normal + large, 0);
}

TEST (DrawingFunctions, ColourBlending)
{
    // Blue: (31 + 60) / 2 = 45.5 goes to 46; alpha: (255 + 1) / 2 = 128.
    EXPECT_EQ (vice::averageColours (juce::Colour (0xff0a141f), juce::Colour (0x0114283c)), juce::Colour (0x800f1e2e));

    const juce::Colour base (0xff64788c);
    // A position of 0.5 is neutral: the colour comes back unchanged whatever the two amounts are.
    // Below it the colour gets darker, above it brighter.
    EXPECT_EQ (vice::interpolateColourBrightness (base, 0.5f, 0.5f, 0.5f), base);
    EXPECT_EQ (vice::interpolateColourBrightness (base, 0.4f, 0.7f, 0.0f), base.darker (0.4f));
    EXPECT_EQ (vice::interpolateColourBrightness (base, 0.4f, 0.7f, 1.0f), base.brighter (0.7f));
    // 0.25 lies halfway between neutral and the dark end, so half of the amount 0.4 applies, which
    // is 0.2.
    EXPECT_EQ (vice::interpolateColourBrightness (base, 0.4f, 0.7f, 0.25f), base.darker (0.2f));
}

/** A 2 x 2 ARGB image whose every pixel holds exactly this premultiplied value. */
juce::Image raw (juce::uint32 argb)
{
    // The pixels are not cleared at creation, which is fine only because the loop writes every one
    // of them.
    juce::Image image (juce::Image::ARGB, 2, 2, false);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y))->setARGB (
                (juce::uint8) (argb >> 24), (juce::uint8) (argb >> 16), (juce::uint8) (argb >> 8), (juce::uint8) argb);

    return image;
}

juce::uint32 rawPixel (const juce::Image& image, int x, int y)
{
    // Reads the stored bytes as they are. Image::getPixelAt would undo the premultiplication and
    // could round the channels. The image has to be ARGB, as the pointer is cast without a check.
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    const auto* pixel = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
    return ((juce::uint32) pixel->getAlpha() << 24) | ((juce::uint32) pixel->getRed() << 16)
         | ((juce::uint32) pixel->getGreen() << 8) | pixel->getBlue();
}

TEST (DrawingFunctions, EraseByMaskScalesEveryChannelByTheMaskAlpha)
{
    auto destination = raw (0);
    vice::eraseByMask (raw (0xff804020), raw (0x40000000), destination);
    // Alpha shows the rounding: 255 * 192 / 256 = 191.25 is cut to 191, which is 0xbf.
    EXPECT_EQ (rawPixel (destination, 1, 1), 0xbf603018u); // (256 - 64) / 256 of each channel

    juce::Image rgb (juce::Image::RGB, 2, 2, true);
    // A mask with alpha 0 erases nothing, so an image that was processed would show the source's
    // colour here instead of black.
    vice::eraseByMask (raw (0xff804020), raw (0), rgb);
    EXPECT_EQ (rgb.getPixelAt (0, 0), juce::Colours::black) << "other formats are left alone";
}

TEST (DrawingFunctions, CompositeOverAddsTheSourceToTheScaledDestination)
{
    auto destination = raw (0xff2040ff);
    vice::compositeOver (destination, raw (0));
    EXPECT_EQ (rawPixel (destination, 0, 0), 0xff2040ffu) << "a transparent source keeps the destination";

    vice::compositeOver (destination, raw (0x80800000));
    EXPECT_EQ (rawPixel (destination, 1, 0), 0xff90207fu); // 0x80800000 + 0xff2040ff * 128 / 256

    // The colour channels exceed the alpha on purpose, to force an overflow. Red is 0x90 * 240 /
    // 256 = 135, and adding 255 gives 390, which has to stop at 255 and not wrap round.
    vice::compositeOver (destination, raw (0x10ffffff));
    EXPECT_EQ (rawPixel (destination, 0, 1), 0xffffffffu) << "channels saturate";
}

TEST (DrawingFunctions, RotateImageTurnsAboutThePivot)
{
    juce::Image source (juce::Image::RGB, 3, 3, true);
    source.setPixelAt (2, 1, juce::Colours::red);
    juce::Image destination (juce::Image::ARGB, 3, 3, true);
    // Blue occurs nowhere in the source, so a pixel that the rotation failed to overwrite would
    // stand out.
    destination.clear (destination.getBounds(), juce::Colours::blue);

    // The pivot is the centre pixel (1, 1). As y grows downwards, a positive angle turns
    // clockwise, and (2, 1) moves to (1, 2).
    vice::rotateImage (destination, source, juce::MathConstants<float>::halfPi, 1.0f, 1.0f);
    EXPECT_EQ (destination.getPixelAt (1, 2), juce::Colours::red) << "a quarter turn moves right of the pivot below it";
    EXPECT_EQ (destination.getPixelAt (1, 1), juce::Colours::black);

    vice::rotateImage (destination, source, 0.0f, 2.0f, 0.0f);
    EXPECT_EQ (destination.getPixelAt (2, 1), juce::Colours::red);

    // Half a turn about the corner (0, 0) makes pixel (1, 1) look up (-1, -1), which the source
    // does not have.
    vice::rotateImage (destination, source, juce::MathConstants<float>::pi, 0.0f, 0.0f);
    EXPECT_EQ (destination.getPixelAt (1, 1).getARGB(), 0u) << "outside the source: transparent black";
}

TEST (DrawingFunctions, ShrinkingTextFitsOrFallsBackToTheSmallestHeight)
{
    juce::Image image (juce::Image::ARGB, 200, 40, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (20.0f);
    vice::drawShrinkingText (g, { 0, 0, 200, 40 }, "Hi", juce::Justification::right, 3.0f, 0.5f);
    // Either of two columns may be hit, since one of them can fall into a gap between the strokes.
    EXPECT_GT (image.getPixelAt (195, 20).getAlpha() + image.getPixelAt (190, 20).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (5, 20).getAlpha(), 0) << "right-justified";
    EXPECT_EQ (g.getCurrentFont().getHeight(), 20.0f) << "the caller's font is restored";
}

} // namespace drawing_functions_test
