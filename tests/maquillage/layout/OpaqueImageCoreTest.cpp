/*
 * Verifies that a picture drawn through its opaque core gives exactly the pixels of the picture
 * drawn whole, and that pictures unfit for a core are still drawn correctly. Both tests rely on
 * bothWays, which paints two equal canvases that differ only in the drawing call, and on
 * samePixels, which allows no tolerance. The first varies canvas and clip over one picture with a
 * large core; the second varies the picture itself.
 */
#include "maquillage/layout/OpaqueImageCore.h"

#include <gtest/gtest.h>

using maquillage::OpaqueImageCore;

namespace
{

/** A pad picture as skins draw them: a gradient in a rounded frame with see-through corners. */
juce::Image roundedPicture (int width, int height, float radius)
{
    // Starts out transparent, and what the frame leaves uncovered stays so.
    juce::Image picture (juce::Image::ARGB, width, height, true);
    juce::Graphics g (picture);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff404850), 0, 0, juce::Colour (0xff202428), 0, (float) height, false));
    // Inset by one pixel on each side: an 80 x 60 picture gets a 78 x 58 frame, with a transparent
    // rim and partly covered pixels in the corners.
    g.fillRoundedRectangle (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, radius);
    return picture;
}

/** The picture drawn the usual way and through its core on the same canvas, under the same clip. */
std::pair<juce::Image, juce::Image> bothWays (const juce::Image& picture, juce::Colour canvasColour,
                                              const std::function<void (juce::Graphics&)>& clip)
{
    std::pair<juce::Image, juce::Image> result;
    const OpaqueImageCore core (picture);

    // The same steps run for both canvases, and the address alone decides which drawing call is
    // used.
    for (auto* canvas : { &result.first, &result.second })
    {
        *canvas = juce::Image (juce::Image::ARGB, picture.getWidth() + 10, picture.getHeight() + 10, true);
        juce::Graphics g (*canvas);
        g.fillAll (canvasColour);
        // The canvas is 10 pixels larger each way, so a margin of 5 surrounds the picture and
        // paint that strays outside it is compared too.
        g.setOrigin (5, 5);
        // Applied after the fill and the shift: the whole canvas has its colour, and the clip is
        // given in the picture's own coordinates.
        clip (g);

        if (canvas == &result.first)
            g.drawImageAt (picture, 0, 0);
        else
            core.draw (g, picture);
    }

    return result;
}

// Walks the size of the first image only, so both must be equally large, as the pair from bothWays
// is.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                return false;

    return true;
}

} // namespace

TEST (OpaqueImageCore, DrawsExactlyThePixelsOfTheWholePicture)
{
    const auto picture = roundedPicture (80, 60, 6.0f);
    const OpaqueImageCore core (picture);
    // Without a core the drawing falls back to the plain one, and every case below would pass
    // without testing anything.
    ASSERT_FALSE (core.isEmpty());
    // At least 3150 of the frame's 4524 pixels, so a token core does not pass.
    EXPECT_GE (core.getArea().getWidth() * core.getArea().getHeight(), 70 * 45) << core.getArea().toString();

    const struct
    {
        const char* what;
        juce::Colour canvas;
        std::function<void (juce::Graphics&)> clip;
    } cases[] = {
        { "transparent canvas", juce::Colours::transparentBlack, [] (juce::Graphics&) {} },
        { "coloured canvas", juce::Colour (0xff108020), [] (juce::Graphics&) {} },
        { "half-transparent canvas", juce::Colour (0x80ff0000), [] (juce::Graphics&) {} },
        { "a meter's strip only", juce::Colour (0xff000000), [] (juce::Graphics& g) { g.reduceClipRegion (0, 0, 6, 60); } },
        { "an area across the core's edge", juce::Colour (0xff000000), [] (juce::Graphics& g) { g.reduceClipRegion (3, 2, 30, 20); } },
        { "a rounded clip", juce::Colour (0xff000000),
          [] (juce::Graphics& g)
          {
              // Edges on half pixels leave the clip's border partly covered, where a piece blended
              // twice or left out changes the colour.
              juce::Path rounded;
              rounded.addRoundedRectangle (2.5f, 2.5f, 70.0f, 50.0f, 9.0f);
              g.reduceClipRegion (rounded);
          } },
        { "faded", juce::Colour (0xff000000), [] (juce::Graphics& g) { g.setOpacity (0.5f); } },
        { "scaled", juce::Colour (0xff000000), [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (1.5f)); } },
    };

    for (const auto& c : cases)
    {
        const auto [whole, throughCore] = bothWays (picture, c.canvas, c.clip);
        EXPECT_TRUE (samePixels (whole, throughCore)) << c.what;
    }
}

TEST (OpaqueImageCore, PicturesWithLittleOrNoOpaqueAreaOrTooLargeHaveNoCore)
{
    juce::Image translucent (juce::Image::ARGB, 40, 40, true);
    // Half-transparent throughout, so not one pixel is opaque.
    translucent.clear (translucent.getBounds(), juce::Colour (0x80ffffff));

    juce::Image ring (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (ring);
        g.setColour (juce::Colours::white);
        // White and opaque along its line, but only 2 pixels thick, which leaves no opaque area
        // worth having.
        g.drawEllipse (2.0f, 2.0f, 36.0f, 36.0f, 2.0f);
    }

    // RGB has no alpha channel, so there is nothing to split off.
    const juce::Image opaque (juce::Image::RGB, 40, 40, true);

    // The last picture has a large opaque middle; its size alone denies it a core.
    for (const auto& [what, picture] : { std::pair { "translucent", translucent }, { "a thin ring", ring }, { "already opaque", opaque },
                                         { "empty", juce::Image() }, { "too large", roundedPicture (2048, 1024, 4.0f) } })
    {
        const OpaqueImageCore core (picture);
        EXPECT_TRUE (core.isEmpty()) << what;

        // Drawing without a core is the plain drawing.
        if (picture.isValid() && picture.getWidth() < 100)
        {
            // Reached by the three 40 x 40 pictures; the invalid image cannot be drawn and the
            // large one is left out.
            const auto [whole, throughCore] = bothWays (picture, juce::Colour (0xff336699), [] (juce::Graphics&) {});
            EXPECT_TRUE (samePixels (whole, throughCore)) << what;
        }
    }
}
