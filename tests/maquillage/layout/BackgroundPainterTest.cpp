/*
 * Paints backgrounds and buttons off screen and compares them pixel by pixel with pictures drawn
 * by plain JUCE calls. A test builds a style from name and value pairs, applies it to a painter,
 * sets size and state, and expects zero differences from a rendering of what should appear. The
 * SkinWithPictures fixture adds a temporary skin folder with small pictures, which painters reach
 * through a SkinSourceFile. Several tests paint repeatedly or switch a state back, to catch a
 * painter that alters its stored pictures or fills while painting.
 */
#include "maquillage/layout/BackgroundPainter.h"
#include "maquillage/layout/ButtonPainter.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "PaintingTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace BackgroundPainterTest
{

using namespace PaintingTestSupport;

// A 10 x 10 square in 00ff00, the colour JUCE calls lime, which is why expected pictures use
// Colours::lime and not Colours::green.
const char* const squareSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
                              R"(<rect x="0" y="0" width="10" height="10" fill="#00ff00"/></svg>)";

/** A skin folder with a picture per state and a vector square. */
class SkinWithPictures : public ::testing::Test
{
protected:
    // Runs before each test, after the members below are built, so the source is created before
    // these pictures exist and finds them when a style is applied.
    void SetUp() override
    {
        writeImage ("normal.png", juce::Colours::red);
        writeImage ("over.png", juce::Colours::blue);
        writeImage ("active.png", juce::Colours::yellow);
        folder.getChildFile ("square.svg").replaceWithText (squareSvg);
        // A query names texts the source replaces in the drawing; the file is the path without it.
        folder.getChildFile ("square").replaceWithText (squareSvg);
        // Valid SVG with neither size nor content, for the tiling test, where a tile of width 0
        // would never advance.
        folder.getChildFile ("empty.svg").replaceWithText (R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="0"/>)");
    }

    void TearDown() override { folder.deleteRecursively(); }

    void writeImage (const juce::String& name, juce::Colour colour)
    {
        // 8 x 6 has the same proportions as the usual 40 x 30 target: stretching leaves no bars,
        // and tiling fits exactly five times each way. The image starts uncleared, so the fill
        // below has to cover all of it.
        juce::Image image (juce::Image::ARGB, 8, 6, false);
        image.clear (image.getBounds(), colour);
        // The stream writes out its remaining data when it goes out of scope, so the file is
        // complete once this method returns. It appends to an existing file, so a name should be
        // written once per folder.
        juce::FileOutputStream out (folder.getChildFile (name));
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    // Gives painter and canvas the same size; a mismatch would show up as differences that have
    // nothing to do with the style.
    juce::Image paint (BackgroundPainter& painter, int width = 40, int height = 30)
    {
        painter.setSize (width, height);
        return render ([&] (juce::Graphics& g) { painter.paint (g); }, width, height);
    }

    // Declared before the source, which takes its path from it. The folder is new for each test,
    // so files of one test cannot reach another.
    juce::File folder = test_support::createUniqueTempFolder ("skin-pictures");
    SkinSourceFile source { folder.getFullPathName(), -1 };
};

// Uses the default canvas of render, so it suits comparisons with painters set to 40 x 30.
juce::Image filled (juce::Colour colour)
{
    return render ([=] (juce::Graphics& g) { g.fillAll (colour); });
}

TEST (BackgroundPainter, ColoursPerStateMatchPlainFills)
{
    const auto style = styleOf ({ { "background-color", "ff102030" }, { "background-color-over", "ff405060" },
                                  { "background-color-active", "ff708090" }, { "background-color-active-over", "ffa0b0c0" } });

    struct Row { bool active, over; juce::uint32 colour; };
    // All four states have a colour of their own here, so a painter that confuses two states or
    // falls back without need shows the wrong one.
    const Row rows[] = { { false, false, 0xff102030 }, { false, true, 0xff405060 }, { true, false, 0xff708090 }, { true, true, 0xffa0b0c0 } };

    for (const auto& row : rows)
    {
        BackgroundPainter painter;
        painter.applyStyle (style, nullptr, false);
        painter.setSize (40, 30);
        painter.setActive (row.active);
        painter.setMouseOver (row.over);
        // Holds because these colours have full alpha. A wrong answer would matter to callers that
        // skip drawing what lies behind an opaque painter.
        EXPECT_TRUE (painter.isOpaque());
        EXPECT_EQ (differences (render ([&] (juce::Graphics& g) { painter.paint (g); }), filled (juce::Colour (row.colour))), 0) << row.active << row.over;
    }

    // The overlay sits on top at full strength even when the painter is faded.
    BackgroundPainter overlaid;
    overlaid.applyStyle (styleOf ({ { "background-color", "ff000000" }, { "background-overlay-color", "80ffffff" } }), nullptr, false);
    overlaid.setSize (40, 30);
    overlaid.setOpacity (0.5f);
    // Opacity 0.5 turns the alpha of the base colour from ff into 80, while the overlay keeps the
    // 80 it was given. Fading both would leave the overlay at about 40.
    const auto expected = render ([] (juce::Graphics& g)
                                  {
                                      g.fillAll (juce::Colour (0x80000000));
                                      g.fillAll (juce::Colour (0x80ffffff));
                                  });
    EXPECT_EQ (differences (render ([&] (juce::Graphics& g) { overlaid.paint (g); }), expected), 0);
    // Without a style there is no colour to cover anything.
    EXPECT_FALSE (BackgroundPainter().isOpaque());
}

TEST (BackgroundPainter, GradientsFadeOnlyForThePaint)
{
    BackgroundPainter painter;
    painter.applyStyle (styleOf ({ { "background-color", "ffff0000" }, { "background-color-gradient", "ff0000ff" } }), nullptr, false);
    painter.setSize (40, 30);
    painter.setOpacity (0.5f);

    const auto expected = render ([] (juce::Graphics& g)
                                  {
                                      // The gradient runs from the top edge to the bottom, 0 to
                                      // 30, so it depends on the height set above. The opacity
                                      // goes on the fill and not on the two colours.
                                      juce::FillType fill (juce::ColourGradient (juce::Colours::red, 0.0f, 0.0f, juce::Colours::blue, 0.0f, 30.0f, false));
                                      fill.setOpacity (0.5f);
                                      g.setFillType (fill);
                                      g.fillRect (0, 0, 40, 30);
                                  });

    // Painting again gives the same picture: nothing fades progressively.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (differences (render ([&] (juce::Graphics& g) { painter.paint (g); }), expected), 0) << i;

    // A gradient colour without a base colour has no gradient to fill with.
    BackgroundPainter incomplete;
    incomplete.applyStyle (styleOf ({ { "background-color-gradient", "ff0000ff" } }), nullptr, false);
    incomplete.setSize (40, 30);
    // Compared with a canvas nobody drew on: the half-specified gradient must paint nothing, not a
    // plain colour.
    EXPECT_EQ (differences (render ([&] (juce::Graphics& g) { incomplete.paint (g); }), render ([] (juce::Graphics&) {})), 0);
}

TEST_F (SkinWithPictures, ImagesPerStateFallBackToNormal)
{
    // Without an active picture the over picture is not even loaded.
    BackgroundPainter overOnly;
    overOnly.applyStyle (styleOf ({ { "background-image", "normal.png" }, { "background-image-over", "over.png" } }), &source, false);
    overOnly.setMouseOver (true);
    // The middle of the 40 x 30 canvas, well away from edges that scaling could blend.
    EXPECT_EQ (paint (overOnly).getPixelAt (20, 15), juce::Colours::red);

    BackgroundPainter all;
    all.applyStyle (styleOf ({ { "background-image", "normal.png" }, { "background-image-over", "over.png" },
                              { "background-image-active", "active.png" }, { "background-stretch-image", "false" } }),
                    &source, false);
    // The placement is stretchToFit with the property given as "false" as well, and the
    // full-canvas comparisons below rely on it.
    EXPECT_EQ (all.getPlacement(), juce::RectanglePlacement::stretchToFit);

    struct Row { bool active, over; juce::Colour colour; };
    // There is no picture for active and over together, so the last row expects the over picture,
    // blue, and not the active one, yellow.
    for (const auto& row : { Row { false, false, juce::Colours::red }, Row { false, true, juce::Colours::blue },
                             Row { true, false, juce::Colours::yellow }, Row { true, true, juce::Colours::blue } })
    {
        all.setActive (row.active);
        all.setMouseOver (row.over);
        EXPECT_EQ (differences (paint (all), filled (row.colour)), 0) << row.active << row.over;
    }
}

TEST_F (SkinWithPictures, FadedAndDisabledImagesKeepTheStoredPixels)
{
    BackgroundPainter painter;
    painter.applyStyle (styleOf ({ { "background-image", "normal.png" }, { "background-repeat", "repeat" } }), &source, false);
    painter.setEnabled (false);

    // Disabled: the picture at half alpha under a graphics opacity of one half, every time.
    const auto expected = render ([] (juce::Graphics& g)
                                  {
                                      g.setOpacity (0.5f);
                                      g.setColour (juce::Colours::red.withAlpha (0.5f).withMultipliedAlpha (0.5f));
                                      g.fillRect (0, 0, 40, 30);
                                  });

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (differences (paint (painter), expected), 0) << i;

    painter.setEnabled (true);
    // Full red again: had the dimming been written into the stored picture, it would still be
    // faded here.
    EXPECT_EQ (differences (paint (painter), filled (juce::Colours::red)), 0);
}

TEST_F (SkinWithPictures, VectorPicturesAreNamedByExtensionOrQuery)
{
    for (const auto* path : { "square.svg", "square?unusedName=2" })
    {
        BackgroundPainter painter;
        painter.applyStyle (styleOf ({ { "background-image", path }, { "background-align", "left top" } }), &source, false);
        // A vector picture is held as a drawable and never as an image, so exactly one of the two
        // getters has something to give.
        ASSERT_NE (painter.getStateDrawable(), nullptr) << path;
        EXPECT_FALSE (painter.getStateImage().isValid()) << path;
    }

    // A button with an alignment still centres a vector picture.
    ButtonPainter button;
    button.applyStyle (styleOf ({ { "button-normal", "square.svg" }, { "button-align", "left top" } }), &source, false);
    EXPECT_EQ (button.getPlacement(), juce::RectanglePlacement::centred);
    // Centring keeps the proportions: the 10 x 10 square grows by 3 to 30 x 30, limited by the
    // height, which leaves (40 - 30) / 2 = 5 pixels on each side.
    const auto expected = render ([] (juce::Graphics& g)
                                  {
                                      g.setColour (juce::Colours::lime);
                                      g.fillRect (5, 0, 30, 30);
                                  });
    EXPECT_EQ (differences (paint (button), expected), 0);

    // Tiled, the square repeats at its own size.
    BackgroundPainter tiled;
    tiled.applyStyle (styleOf ({ { "background-image", "square.svg" }, { "background-repeat", "repeat" } }), &source, false);
    // Four squares across and three down cover 40 x 30 without a rest, so the result equals a
    // plain fill.
    EXPECT_EQ (differences (paint (tiled), filled (juce::Colours::lime)), 0);
}

TEST_F (SkinWithPictures, EmptyTilesAndHostilePathsEnd)
{
    // A drawable with no content and "repeat" must not loop.
    BackgroundPainter empty;
    empty.applyStyle (styleOf ({ { "background-image", "empty.svg" }, { "background-repeat", "repeat" } }), &source, false);
    // There is nothing to compare: the test passes by returning. The large canvas makes a tiny
    // tile step costly enough to notice.
    paint (empty, 4000, 4000);

    // The console is shared by the whole process, so older messages are cleared to make sure that
    // those found below come from this loop.
    DeveloperConsole::getInstance().clear();

    // The ways out of the skin folder differ: straight up, an absolute path, and a path that
    // enters "a" and then climbs two levels, ending one above the skin.
    for (const auto* path : { "../outside.png", "/etc/passwd.svg", "a/../../b.png" })
    {
        BackgroundPainter painter;
        painter.applyStyle (styleOf ({ { "background-image", path }, { "background-image-active", path } }), &source, false);
        EXPECT_FALSE (painter.getStateImage().isValid()) << path;
        EXPECT_EQ (painter.getStateDrawable(), nullptr) << path;
        // The message quotes the path as the style wrote it, not a resolved one, so a skin's
        // author can search for it.
        EXPECT_TRUE (consoleHas (juce::String ("Skin path refused, it leaves the skin: ") + path)) << path;
    }
}

TEST_F (SkinWithPictures, ChromaKeyClearsTheKeyColour)
{
    BackgroundPainter painter;
    painter.applyStyle (styleOf ({ { "background-image", "normal.png" }, { "background-stretch-image", "true" } }), &source, false);

    // Switched on with a transparent key: plain copies of the pictures, over the checker board.
    EXPECT_TRUE (painter.setChromaKeyEnabled (true));
    EXPECT_TRUE (painter.setChromaKeyThreshold (1, 0.1f));
    // The key is still transparent here, so switching on the effect has not removed any red.
    EXPECT_EQ (painter.getStateImage().getPixelAt (0, 0), juce::Colours::red);

    EXPECT_TRUE (painter.setChromaKeyColour (juce::Colours::red));
    // False means that nothing changed: the same key a second time, or below a threshold index 2,
    // where the factor knows just threshold0 and threshold1.
    EXPECT_FALSE (painter.setChromaKeyColour (juce::Colours::red));
    EXPECT_FALSE (painter.setChromaKeyThreshold (2, 1.0f));
    EXPECT_EQ (painter.getStateImage().getPixelAt (0, 0).getAlpha(), 0);

    // The whole picture has the key colour, so all of it vanishes and the checker board beneath is
    // left, in squares of 16 pixels.
    const auto expected = render ([] (juce::Graphics& g)
                                  { g.fillCheckerBoard ({ 0.0f, 0.0f, 40.0f, 30.0f }, 16.0f, 16.0f, juce::Colours::white, juce::Colour (0xffd6d6d6)); });
    EXPECT_EQ (differences (paint (painter), expected), 0);

    struct Row { juce::uint32 pixel; float threshold0, threshold1, factor; };
    // The factor scales what remains of a pixel: 0 for one equal to the key, 1 for blue, which is
    // far from red. The last row shows that raising both thresholds still clears an exact match.
    for (const auto& row : { Row { 0xffff0000, 0.0f, 0.1f, 0.0f }, Row { 0xff0000ff, 0.0f, 0.1f, 1.0f }, Row { 0xffff0000, 0.5f, 0.6f, 0.0f } })
        EXPECT_FLOAT_EQ (BackgroundPainter::chromaKeyFactor (juce::Colour (row.pixel), juce::Colours::red, row.threshold0, row.threshold1), row.factor);
}

} // namespace BackgroundPainterTest
