#include "../render/HostWindow.h"
#include "../render/RenderTreeFixture.h"

#include "video/titler/TitlerImageOverlay.h"
#include "video/titler/TitlerTextOverlay.h"

#include <cstring>

namespace video_test
{
namespace titler_test
{

/** The titler over a running renderer: pictures read back from the outputs (160 × 90). */
class TitlerTest : public RenderTreeTest
{
protected:
    void TearDown() override
    {
        // The style is the program's: the next test starts from the defaults, written once the
        // render thread that reads it has stopped.
        if (core != nullptr)
            core->stop();
        video::TitlerImageOverlay::storeScale (1.0);
        video::TitlerImageOverlay::storeOpacity (1.0);
        video::TitlerImageOverlay::storeJustification (0x24);
        video::TitlerTextOverlay::storeOpacity (1.0);
        video::TitlerTextOverlay::storePositionX (0.5);
        video::TitlerTextOverlay::storePositionY (0.5);
    }

    juce::String writePicture (const juce::String& name, juce::Colour colour, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), colour);
        const auto file = folder.getChildFile (name);
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        return file.getFullPathName();
    }

    /** How many pixels of output 0's last picture are near the colour. */
    int countOf (juce::Colour colour)
    {
        const auto image = tree->getOutputImage (0).get();
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                count += std::abs (pixel.getRed() - colour.getRed()) < 40 && std::abs (pixel.getGreen() - colour.getGreen()) < 40
                         && std::abs (pixel.getBlue() - colour.getBlue()) < 40;
            }
        return count;
    }

    juce::Colour pixelAt (int x, int y) { return tree->getOutputImage (0).get().getPixelAt (x, y); }

    /** A text in the style the program starts with (the style outlives every overlay, and tests). */
    void postText (const juce::String& text)
    {
        post (-1, Cmd::SetTitlerText, text);
        post (-1, Cmd::SetTitlerTextSize, 1.0);
        post (-1, Cmd::SetTitlerTextOutlineWidth, 0.0);
        post (-1, Cmd::SetTitlerTextJustification, 0x24);
        post (-1, Cmd::SetTitlerTextStyle, 0);
        post (-1, Cmd::SetTitlerTextColour, "ffffffff");
    }
};

TEST_F (TitlerTest, TheLogoShowsOverTheOutputsAtItsScalePlaceAndOpacity)
{
    start();
    const auto red = juce::Colour (255, 0, 0);
    post (-1, Cmd::SetTitlerImageScale, 0.5); // kept while no logo exists
    post (-1, Cmd::LoadTitlerImage, writePicture ("logo.png", red, 32, 18));
    settle();
    EXPECT_EQ (0, countOf (red)) << "not asked to show";
    post (-1, Cmd::SetTitlerImageVisible, true);
    expectShown (red); // centred, half the output
    expectColour (juce::Colours::black, pixelAt (10, 10));
    EXPECT_NEAR (80 * 45, countOf (red), 80 * 45 / 10);

    post (-1, Cmd::SetTitlerImageJustification, 0x01 | 0x08); // left, top
    settle();
    expectColour (red, pixelAt (10, 10));
    expectColour (juce::Colours::black, pixelAt (120, 70));
    post (-1, Cmd::SetTitlerImageOpacity, 0.5);
    settle();
    expectColour (juce::Colour (128, 0, 0), pixelAt (10, 10), 8);

    // A new logo keeps being shown; one that cannot be read shows nothing, whatever was asked.
    post (-1, Cmd::SetTitlerImageOpacity, 1.0);
    post (-1, Cmd::LoadTitlerImage, writePicture ("blue.png", juce::Colour (0, 0, 255), 16, 9));
    settle();
    expectColour (juce::Colour (0, 0, 255), pixelAt (10, 10));
    for (const juce::var& hostile : { juce::var (folder.getChildFile ("missing.png").getFullPathName()), juce::var ("relative.png"),
                                      juce::var (folder.getFullPathName() + "/\xc0\xae.png"), juce::var (std::nan ("")) })
    {
        post (-1, Cmd::LoadTitlerImage, hostile);
        post (-1, Cmd::SetTitlerImageVisible, true);
        settle();
        EXPECT_EQ (0, countOf (juce::Colour (0, 0, 255))) << hostile.toString();
    }
    post (-1, Cmd::LoadTitlerImage, writePicture ("green.png", juce::Colour (0, 255, 0), 16, 9));
    post (-1, Cmd::SetTitlerImageVisible, false);
    settle();
    EXPECT_EQ (0, countOf (juce::Colour (0, 255, 0)));
}

/** The full-screen window that copies the mix in place of drawing it still draws the logo over it. */
TEST_F (TitlerTest, TheLogoShowsOverTheFullScreenWindowThatCopiesTheMix)
{
    HostWindow window ({ 100, 80, 128, 72 });
    ASSERT_NE (nullptr, window.handle());
    start ({ window.handle(), nullptr });
    tree->storeOutputWindowVisible (window.handle(), true);
    loadSlot (0, "/pictures/ff0000ff.png");
    setActive (0, 0, true);
    const auto blue = juce::Colour (0, 0, 255);
    post (-1, Cmd::SetTitlerImageScale, 0.5);
    post (-1, Cmd::LoadTitlerImage, writePicture ("logo.png", blue, 32, 18));
    post (-1, Cmd::SetTitlerImageVisible, true);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return countOf (juce::Colour (255, 0, 0)) > 0; }, 60000));
    const int copies = tree->getOutputWindowCopies();
    settle();
    EXPECT_GT (tree->getOutputWindowCopies(), copies) << "the window drew the quad";
    expectColour (blue, pixelAt (64, 36));
    expectColour (juce::Colour (255, 0, 0), pixelAt (24, 36)); // beside the logo, clear of the picture's blended edge
    EXPECT_NEAR (64 * 36, countOf (blue), 64 * 36 / 10);
    core->stop(); // Ogre lets go of the window first
}

TEST_F (TitlerTest, TheTextIsDrawnInItsColoursHiddenOnRequestAndAHugeTextIsRefused)
{
    start();
    const auto green = juce::Colour (0, 255, 0);
    post (-1, Cmd::SetTitlerTextColour, "ff00ff00"); // no text yet: not kept
    postText ("HI");
    post (-1, Cmd::SetTitlerTextVisible, true);
    settle();
    EXPECT_EQ (0, countOf (green));
    EXPECT_GT (countOf (juce::Colours::white), 100) << "white letters by default";
    post (-1, Cmd::SetTitlerTextColour, "#ff-00-ff-00"); // other characters are skipped
    settle();
    const int letters = countOf (green);
    EXPECT_GT (letters, 100);
    EXPECT_EQ (0, countOf (juce::Colours::white));
    post (-1, Cmd::SetTitlerTextSize, 0.5);
    settle();
    EXPECT_LT (countOf (green), letters) << "smaller letters";

    post (-1, Cmd::SetTitlerTextVisible, false);
    settle();
    EXPECT_EQ (0, countOf (green));
    post (-1, Cmd::SetTitlerTextVisible, true);
    settle();
    EXPECT_GT (countOf (green), 0);

    // Thousands of lines of big letters would need gigabytes: the text is not drawn, nothing breaks.
    post (-1, Cmd::SetTitlerTextSize, 1.0);
    post (-1, Cmd::SetTitlerText, juce::String::repeatedString ("WIDE TEXT ", 20000));
    settle();
    EXPECT_EQ (0, countOf (green));
    for (const juce::var& value : { juce::var (std::nan ("")), juce::var (-1.0e300), juce::var ("text") })
        for (const int id : { Cmd::SetTitlerTextSize, Cmd::SetTitlerTextOutlineWidth, Cmd::SetTitlerTextJustification, Cmd::SetTitlerTextStyle })
            post (-1, id, value);
    post (-1, Cmd::SetTitlerText, "OK");
    settle();
    EXPECT_EQ (0, countOf (green)) << "no size: no letters";
    post (-1, Cmd::SetTitlerTextSize, 0.5);
    post (-1, Cmd::SetTitlerTextJustification, 0x24);
    post (-1, Cmd::SetTitlerTextOutlineWidth, 1.0);
    post (-1, Cmd::SetTitlerTextOutlineColour, "ffff0000");
    settle();
    EXPECT_GT (countOf (green), 0);
}

TEST_F (TitlerTest, AHostileTextNeitherBreaksNorHoldsTheRenderThread)
{
    start();
    // Texts as a careless sender makes them: bytes never checked as UTF-8 (overlong forms, a lone
    // surrogate, stray and cut-off bytes), and texts far beyond a title's length. Each is drawn or
    // refused without holding the render thread, and a title sent afterwards shows.
    const auto unchecked = [] (const char* bytes) { return juce::String::fromUTF8 (bytes, (int) std::strlen (bytes)); };
    const struct Row
    {
        const char* what;
        juce::String text;
    } hostile[] = {
        { "overlong and stray bytes", unchecked ("A\xc0\xaf\xe0\x80\xaf\xf0\x80\x80\xaf\xff\xfe B\xed\xa0\x80 C\xe2\x82") },
        { "a word of sixteen million letters", juce::String::repeatedString ("W", 16 * 1024 * 1024) },
        { "a million short lines", juce::String::repeatedString ("A\n", 1000 * 1000) },
        { "a letter under a hundred thousand accents", "e" + juce::String::repeatedString (juce::String::charToString (0x301), 100000) },
    };
    for (const auto& row : hostile)
    {
        SCOPED_TRACE (row.what);
        postText ("HI");
        post (-1, Cmd::SetTitlerTextVisible, true);
        settle();
        ASSERT_GT (countOf (juce::Colours::white), 100);
        // Frames come every few milliseconds; a text laid out letter by letter held it for seconds
        // (a million lines: more than one, sixteen million letters: seven).
        const auto sent = juce::Time::getMillisecondCounterHiRes();
        ASSERT_EQ (video::CommandCompletion::Outcome::handled,
                   core->send (video::ControlMessage (-1, Cmd::SetTitlerText, row.text), 60000)->getOutcome());
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - sent, 1000.0) << "the render thread was held";
        postText ("HI");
        settle();
        EXPECT_GT (countOf (juce::Colours::white), 100) << "the title sent afterwards did not show";
    }
}

TEST_F (TitlerTest, AMovingTextKeepsTheOutputDrawingAndScrolls)
{
    start();
    postText ("MOVE");
    post (-1, Cmd::SetTitlerTextPositionX, 1.0);
    post (-1, Cmd::SetTitlerTextVisible, true);
    settle();
    ASSERT_GT (countOf (juce::Colours::white), 100);
    // No command and no playing slot: only the scrolling text makes new pictures.
    const auto first = tree->getOutputImage (0).get().createCopy();
    const int serial = tree->getOutputImage (0).getSerial();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return tree->getOutputImage (0).getSerial() >= serial + 5; }, 60000));
    const auto later = tree->getOutputImage (0).get();
    bool moved = false;
    for (int x = 0; x < later.getWidth() && ! moved; ++x)
        for (int y = 0; y < later.getHeight() && ! moved; ++y)
            moved = later.getPixelAt (x, y) != first.getPixelAt (x, y);
    EXPECT_TRUE (moved);
}

} // namespace titler_test
} // namespace video_test
