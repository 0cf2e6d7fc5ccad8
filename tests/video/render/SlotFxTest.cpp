#include "RenderTreeFixture.h"

#include "video/sources/SourceKinds.h"
#include "video/sources/SourceShader.h"

#include <limits>

namespace video_test
{
namespace slot_fx_test
{

const juce::String red = "/pictures/ff0000ff.png", blue = "/pictures/0000ffff.png";
const juce::Colour redColour (255, 0, 0), magenta (255, 0, 255);

/** An ISF filter, as a user drops one into the FX folder: its picture is "inputImage", the body
    says what becomes of a pixel c of it. */
juce::String isfFilter (const char* body)
{
    return juce::String ("/*{ \"ISFVSN\": \"2\", \"CATEGORIES\": [ \"Filter\" ],\n"
                         "  \"INPUTS\": [ { \"NAME\": \"inputImage\", \"TYPE\": \"image\" } ] }*/\n"
                         "#pragma autoreload;\n"
                         "void main() { vec4 c = IMG_THIS_PIXEL (inputImage); gl_FragColor = ")
           + body + "; }\n";
}

/** The channels turned one step: red becomes green, blue becomes red. */
constexpr const char* turned = "vec4 (c.b, c.r, c.g, 1.0)";

class SlotFxTest : public RenderTreeTest
{
protected:
    juce::var uriOf (const juce::File& file) const { return file.getFullPathName() + "?"; }

    void setFx (int slot, const juce::var& uri) { post (slot, Cmd::SetSlotFx, uri); }

    /** Column A (slot 0) red, added onto column B (blue): the mix shows both pads' pictures. */
    void playRedOverBlue()
    {
        playColumnsAAndB (red, blue);
        post (-1, Cmd::SetColumnBlendMode, 0, 1);
        expectShown (magenta);
    }

    const int slotB = video::SlotGrid::slotOf (1, 0);
    const juce::File fxFile = folder.getChildFile ("Fxs/Video/Turn.fs");
};

TEST_F (SlotFxTest, AUserFxOnAPadsPictureChangesThatPadOnly)
{
    ASSERT_TRUE (fxFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (fxFile.replaceWithText (isfFilter (turned)));
    start();
    playRedOverBlue();

    struct Case { int fxOnA, fxOnB; juce::Colour shown; };
    const Case cases[] = {
        { 1, 0, juce::Colour (0, 255, 255) },  // A green, B blue
        { 0, 1, redColour },                   // A red, B red
        { 1, 1, juce::Colour (255, 255, 0) },  // A green, B red
        { 0, 0, magenta },                     // both their own again
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("FX on A " + std::to_string (c.fxOnA) + ", on B " + std::to_string (c.fxOnB));
        setFx (0, c.fxOnA != 0 ? uriOf (fxFile) : juce::var (juce::String()));
        setFx (slotB, c.fxOnB != 0 ? uriOf (fxFile) : juce::var (juce::String()));
        expectShown (c.shown);
    }

    // The FX follows the pad: stopped and started again, it still draws the pad through it.
    setFx (0, uriOf (fxFile));
    setActive (0, 0, false);
    expectShown (juce::Colour (0, 0, 255));
    setActive (0, 0, true);
    expectShown (juce::Colour (0, 255, 255));
    EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("\n");
}

// What a controller, a script or a hand-edited session may send as a pad's FX: none of it is a
// user's FX file, and the pad shows its own picture.
TEST_F (SlotFxTest, WhatNamesNoUsersFxFileLeavesThePadsOwnPicture)
{
    ASSERT_TRUE (fxFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (fxFile.replaceWithText (isfFilter (turned)));
    const auto notes = folder.getChildFile ("Notes.txt");
    ASSERT_TRUE (notes.replaceWithText (isfFilter (turned)));
    ASSERT_TRUE (folder.getChildFile ("Folder.glsl").createDirectory());
    start();
    playRedOverBlue();

    const juce::var junk[] = {
        juce::var(),
        juce::var (1.0),
        juce::var (std::numeric_limits<double>::quiet_NaN()),
        juce::var (juce::String ("zentrova_fx_volume/")),                      // a built-in FX
        juce::var (juce::String ("Fxs/Video/Turn.fs?")),                       // not absolute
        juce::var (fxFile.getFullPathName() + "x?"),                           // missing
        uriOf (notes),                                                         // no shader file
        uriOf (folder.getChildFile ("Folder.glsl")),                           // a folder
        juce::var (juce::String::repeatedString ("/a", 100000) + ".glsl?"),   // huge
    };
    for (const auto& uri : junk)
    {
        // The toolkit turns a NaN into text through an int, which the sanitizer calls undefined.
        SCOPED_TRACE (uri.isString() ? uri.toString().substring (0, 80).toStdString() : std::string ("a value that is no text"));
        setFx (0, uriOf (fxFile));
        expectShown (juce::Colour (0, 255, 255));
        setFx (0, uri);
        expectShown (magenta);
    }
    // Slots outside the grid are nobody's.
    for (const int slot : { -1, 64, std::numeric_limits<int>::max() })
        setFx (slot, uriOf (fxFile));
    expectShown (magenta);
    EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("\n");
}

TEST_F (SlotFxTest, AnEditedFxFileIsDrawnAgainAndABrokenOneLeavesThePadsPictureWithItsError)
{
    ShaderFailures failures;
    ASSERT_TRUE (fxFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (fxFile.replaceWithText (isfFilter (turned)));
    start();
    core->setSyncISF (&failures);
    playRedOverBlue();
    setFx (0, uriOf (fxFile));
    expectShown (juce::Colour (0, 255, 255));
    EXPECT_FALSE (failures.lastWordOf (0).has_value()) << "a slot whose FX never failed says nothing";

    const auto waitForCentre = [this] (juce::Colour wanted) {
        return test_support::runMessageLoopUntil ([&] {
            settle();
            const auto shown = centreOf (0);
            return std::abs (shown.getRed() - wanted.getRed()) <= 3 && std::abs (shown.getGreen() - wanted.getGreen()) <= 3
                   && std::abs (shown.getBlue() - wanted.getBlue()) <= 3;
        }, 60000);
    };

    ASSERT_TRUE (fxFile.replaceWithText (isfFilter ("vec4 (c.r * 0.5, 0.0, 0.0, 1.0)")));
    EXPECT_TRUE (waitForCentre (juce::Colour (128, 0, 255))) << "the edited file was never drawn";
    expectShown (juce::Colour (128, 0, 255));

    ASSERT_TRUE (fxFile.replaceWithText (isfFilter ("nonsense")));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return failures.lastWordOf (0).value_or ("").isNotEmpty(); }, 60000))
        << "the broken file's error was never told";
    expectShown (magenta);
    const auto why = failures.lastWordOf (0).value_or ("");
    EXPECT_TRUE (why.contains ("Turn.fs")) << why;
    EXPECT_TRUE (why.contains ("nonsense")) << why;
    EXPECT_FALSE (failures.lastWordOf (slotB).has_value()) << "only the pad with the FX is told";

    // Mended, the file is the pad's FX again and its error is taken back.
    ASSERT_TRUE (fxFile.replaceWithText (isfFilter (turned)));
    EXPECT_TRUE (waitForCentre (juce::Colour (0, 255, 255))) << "the mended file was never drawn";
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return failures.lastWordOf (0) == juce::String(); }, 60000));
    core->stop();
    core->setSyncISF (nullptr);
}

// Two draws into textures leave the picture the way up the source's texture was: a shader pad,
// drawn upside down into its texture, stays upright through an FX that changes no pixel's place.
TEST_F (SlotFxTest, AShaderPadStaysUprightThroughItsFx)
{
    const auto shader = folder.getChildFile ("Halves.glsl");
    ASSERT_TRUE (shader.replaceWithText ("#pragma shadertoy;\nvoid mainImage (out vec4 fragColor, in vec2 fragCoord)\n"
                                         "{ fragColor = fragCoord.y > iResolution.y * 0.5 ? vec4 (1.0, 0.0, 0.0, 1.0) "
                                         ": vec4 (0.0, 0.0, 1.0, 1.0); }\n"));
    ASSERT_TRUE (fxFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (fxFile.replaceWithText (isfFilter ("vec4 (c.r, 0.5, c.b, 1.0)")));
    video::SourceKinds::Makers kinds; // the test's pictures and the real shader pads
    kinds.empty = [] { return new ColourSource (true); };
    kinds.image = [] { return new ColourSource (false); };
    video::SourceShader::registerKind (kinds);
    video::SourceKinds::setMakers (kinds);
    start();
    loadSlot (0, shader.getFullPathName());
    setActive (0, 0, true);
    settle();
    const auto rows = [this] {
        const auto image = tree->getOutputImage (0).get();
        return std::make_pair (image.getPixelAt (80, 20), image.getPixelAt (80, 70));
    };
    const auto own = rows();
    ASSERT_NE (own.first.getRed(), own.second.getRed()) << "the halves differ";
    setFx (0, uriOf (fxFile));
    settle();
    settle();
    const auto throughFx = rows();
    expectColour (juce::Colour (own.first.getRed(), 128, own.first.getBlue()), throughFx.first);
    expectColour (juce::Colour (own.second.getRed(), 128, own.second.getBlue()), throughFx.second);
}

} // namespace slot_fx_test
} // namespace video_test
