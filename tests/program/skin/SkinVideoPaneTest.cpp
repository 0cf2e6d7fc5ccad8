// The VIDEO pane's controls of the mix as a VJ uses them: the real program with the Visuals pack's
// colour bars (and, for the transition, its game of life beside them) playing; each slider, the
// transition and the FX chosen from their lists change what the preview shows.
#include "tests/program/skin/PreviewLook.h"

#include <functional>

namespace skin_video_pane_test
{

using namespace skin_program;

/** Where the pane's controls are in a window 1280 wide while it shows: from the top down, at
    the same places whatever the window's height. */
namespace pane1280
{
constexpr int sliderLeft = 150, sliderRight = 394;
const juce::Point<int> fx { 272, 381 }, fxOn { 272, 414 };
/** The Mix tab's note, its last row: its two lines of text, and the pane's background under them
    down to the bottom edge of a window 720 high. */
const juce::Rectangle<int> noteLines (146, 682, 252, 24), underNoteAt720 (146, 706, 252, 14);
/** The face of the pane's buttons and switches. */
const juce::Colour buttonFace (0xff393d43);
/** The second column's first pad, the grid moved right of the pane. */
const juce::Point<int> secondColumnPad { 580, 154 };
inline int sliderX (double position) { return juce::roundToInt (sliderLeft + position * (sliderRight - sliderLeft)); }
} // namespace pane1280

} // namespace skin_video_pane_test

using namespace skin_video_pane_test;

TEST (SkinVideoPane, TheMixsControlsChangeThePreview)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (playTheBarsInTheVideoPane (screen));
    const auto barsShown = [] (const juce::Image& p) { return showsWholeColourfulPicture (lookOfPreview (p)); };
    keepForInspection (screen.picture(), "video-pane");

    // Each slider, moved from where it rests, changes the picture as its name says; put back, the
    // bars show as before.
    using Check = std::function<bool (const juce::Image& before, const juce::Image& now)>;
    const auto looks = [] (std::function<bool (const Look&)> check) {
        return Check ([check] (const juce::Image&, const juce::Image& now) { return check (lookOfPreview (now)); });
    };
    // Turned, the first bar (red) is no longer red: its colour moves round the wheel.
    const Check firstBarTurned = [] (const juce::Image& before, const juce::Image& now) {
        const auto at = at1280::videoPreview.getTopLeft() + juce::Point<int> (12, 90);
        const auto was = before.getPixelAt (at.x, at.y), is = now.getPixelAt (at.x, at.y);
        return std::abs (is.getHue() - was.getHue()) > 0.1f && is.getSaturation() > 0.5f;
    };
    const struct Row
    {
        const char* what;
        int y;
        double rest, moved;
        Check changed;
    } sliders[] = {
        { "Level", 458, 1.0, 0.0, looks ([] (const Look& l) { return l.lit < 0.05; }) },
        { "Saturation", 634, 0.5, 0.0, looks ([] (const Look& l) { return l.lit > 0.5 && l.hues == 0 && l.saturation < 0.1; }) },
        { "Brightness", 590, 0.5, 1.0, looks ([] (const Look& l) { return l.brightness > 0.9; }) },
        { "Contrast", 546, 0.5, 0.0, looks ([] (const Look& l) { return l.hues == 0 && l.saturation < 0.2; }) },
        { "Hue", 502, 0.5, 0.0, firstBarTurned },
    };
    for (const auto& row : sliders)
    {
        SCOPED_TRACE (row.what);
        const auto before = screen.picture();
        screen.drag ({ pane1280::sliderX (row.rest), row.y }, { pane1280::sliderX (row.moved), row.y });
        const auto changed = [&] (const juce::Image& p) { return p.isValid() && row.changed (before, p); };
        const auto shown = screen.waitForPicture (changed, 60000);
        keepForInspection (shown, juce::String ("video-pane-") + row.what);
        EXPECT_TRUE (changed (shown)) << "the preview did not change";
        screen.drag ({ pane1280::sliderX (row.moved), row.y }, { pane1280::sliderX (row.rest), row.y });
        EXPECT_TRUE (barsShown (screen.waitForPicture (barsShown, 60000))) << "the bars did not come back";
    }

    // The FX list's first FX (colorize) turned on darkens the bars under its coloured edges;
    // another chosen from the list (more contrast) is the one the mix shows then, bright again.
    const auto barsBrightness = lookOfPreview (screen.picture()).brightness;
    screen.click (pane1280::fxOn.x, pane1280::fxOn.y);
    const auto darkened = [barsBrightness] (const juce::Image& p) { return lookOfPreview (p).brightness < barsBrightness - 0.15; };
    const auto colorized = screen.waitForPicture (darkened, 60000);
    keepForInspection (colorized, "video-pane-fx-colorize");
    EXPECT_TRUE (darkened (colorized)) << "the first FX did not show: brightness " << lookOfPreview (colorized).brightness
                                       << " against " << barsBrightness;
    screen.click (pane1280::fx.x, pane1280::fx.y);
    ASSERT_NE (screen.waitForWindowTitled ("menu", 60000), 0u) << "the FX list did not open";
    screen.xdotool ("key Down Down Return");
    const auto contrasted = screen.waitForPicture ([&] (const juce::Image& p) { return barsShown (p) && ! darkened (p); }, 30000);
    keepForInspection (contrasted, "video-pane-fx-more-contrast");
    EXPECT_TRUE (barsShown (contrasted) && ! darkened (contrasted)) << "the FX chosen from the list did not replace the first";
    screen.click (pane1280::fxOn.x, pane1280::fxOn.y);

    // With the game of life in the second column, the last transition (multiply) darkens the mix
    // that the first (screen) lightens.
    screen.click (pane1280::secondColumnPad.x, pane1280::secondColumnPad.y);
    const auto screened = screen.waitForPicture ([] (const juce::Image& p) { return lookOfPreview (p).brightness > 0.5; }, 30000);
    keepForInspection (screened, "video-pane-transition-screen");
    const auto screenBrightness = lookOfPreview (screened).brightness;
    screen.click (at1280::videoTransition.x, at1280::videoTransition.y);
    ASSERT_NE (screen.waitForWindowTitled ("menu", 10000), 0u) << "the transitions list did not open";
    screen.xdotool ("key Down Down Down Down Down Down Down Return");
    const auto darker = [screenBrightness] (const juce::Image& p) { return lookOfPreview (p).brightness < screenBrightness - 0.2; };
    const auto multiplied = screen.waitForPicture (darker, 30000);
    keepForInspection (multiplied, "video-pane-transition-multiply");
    EXPECT_TRUE (darker (multiplied)) << "the transition chosen did not change the mix: brightness "
                                      << lookOfPreview (multiplied).brightness << " against " << screenBrightness;
}

namespace skin_video_pane_test
{

/** Where the Titler tab's controls are in the 1280 x 800 window while the pane shows it. */
namespace titler1280
{
const juce::Point<int> tab { 358, 105 }, title { 272, 335 }, showTitle { 272, 371 }, font { 313, 424 }, bold { 207, 458 },
    italic { 333, 458 }, colour { 313, 490 }, choosePicture { 272, 548 }, showPicture { 272, 581 };
/** The Size and Scale sliders share one track's ends. */
constexpr int sizeY = 393, scaleY = 603, scaleLeft = 236, scaleRight = 392;
inline int scaleX (double position) { return juce::roundToInt (scaleLeft + position * (scaleRight - scaleLeft)); }
} // namespace titler1280

/** Whether the Titler tab is the pane's chosen one. */
bool titlerChosen (const juce::Image& p) { return countPixels (p, { 355, 100, 60, 15 }, chosenTab) > 300; }

/** Pixels of the preview near the colour: a title's letters or a picture laid over the black of a
    mix where nothing plays. */
int previewPixelsLike (const juce::Image& window, juce::Colour colour)
{
    if (! window.isValid())
        return 0;
    const auto preview = window.getClippedImage (at1280::videoPreview);
    int n = 0;
    for (int y = 0; y < preview.getHeight(); ++y)
        for (int x = 0; x < preview.getWidth(); ++x)
        {
            const auto p = preview.getPixelAt (x, y);
            n += std::abs (p.getRed() - colour.getRed()) < 60 && std::abs (p.getGreen() - colour.getGreen()) < 60
                 && std::abs (p.getBlue() - colour.getBlue()) < 60;
        }
    return n;
}

} // namespace skin_video_pane_test

TEST (SkinVideoPane, ATitleTypedAndAPictureChosenLieOverThePreview)
{
    ProgramScreen screen (1280, 800);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (screen.settledPicture().isValid());
    // The picture the performer chooses: the home folder's first entry in the chooser, beside the
    // folders "run" and "Videos".
    const auto logo = screen.getHome().folder.getChildFile ("a-logo.png");
    {
        juce::Image red (juce::Image::RGB, 32, 18, false);
        red.clear (red.getBounds(), juce::Colour (255, 0, 0));
        juce::FileOutputStream out (logo);
        ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (red, out));
    }

    ASSERT_TRUE (openVideoPane (screen)) << "the VIDEO pane did not open";
    screen.click (titler1280::tab.x, titler1280::tab.y);
    const auto tabShown = screen.settledPictureShowing (titlerChosen);
    expectLooksLikeReference (tabShown, "video-pane-titler-1280x800");
    const auto white = juce::Colours::white, green = juce::Colour (0, 255, 0), red = juce::Colour (255, 0, 0);
    ASSERT_LT (previewPixelsLike (tabShown, white), 20) << "the preview is not black while nothing plays";

    // A title typed and submitted shows once its switch is on, in the colour typed, and goes when
    // it is off again.
    screen.click (titler1280::title.x, titler1280::title.y);
    screen.xdotool ("type --delay 40 'TITLE'");
    screen.xdotool ("key Return");
    screen.waitUntilInputTaken();
    screen.click (titler1280::showTitle.x, titler1280::showTitle.y);
    const auto lettersShown = [&] (const juce::Image& p) { return previewPixelsLike (p, white) > 150; };
    const auto titled = screen.waitForPicture (lettersShown, 60000);
    keepForInspection (titled, "video-pane-titler-title");
    ASSERT_TRUE (lettersShown (titled)) << "the title did not show in the preview";

    // Size, Bold and Italic each redraw the letters as their names say, and undone give the
    // letters back as they were.
    const auto preview = [] (const juce::Image& p) { return p.getClippedImage (at1280::videoPreview); };
    const auto plainLetters = previewPixelsLike (titled, white);
    const auto asTitled = [&] (const juce::Image& p) { return p.isValid() && differingPixels (preview (p), preview (titled)) < 20; };
    const struct Style
    {
        const char* what;
        std::function<void()> apply, undo;
        /** The letters' pixels against the plain title's that the style shows. */
        double lettersAtLeast, lettersAtMost;
    } styles[] = {
        { "Size",
          [&] { screen.drag ({ titler1280::scaleX (0.2), titler1280::sizeY }, { titler1280::scaleX (0.4), titler1280::sizeY }); },
          // A double-click puts the slider back where it started, as a drag by hand does only roughly.
          [&] {
              screen.xdotool ("mousemove --sync " + coordinates ({ titler1280::scaleX (0.4), titler1280::sizeY }) + " click --repeat 2 --delay 60 1");
              screen.restPointer();
          },
          2.5, 1000.0 },
        { "Bold", [&] { screen.click (titler1280::bold.x, titler1280::bold.y); }, [&] { screen.click (titler1280::bold.x, titler1280::bold.y); },
          1.15, 3.0 },
        // Slanted, the letters keep about their weight.
        { "Italic", [&] { screen.click (titler1280::italic.x, titler1280::italic.y); },
          [&] { screen.click (titler1280::italic.x, titler1280::italic.y); }, 0.75, 1.25 },
    };
    for (const auto& style : styles)
    {
        SCOPED_TRACE (style.what);
        style.apply();
        const auto restyled = [&] (const juce::Image& p) {
            const auto letters = previewPixelsLike (p, white);
            return differingPixels (preview (p), preview (titled)) > 100 && letters >= plainLetters * style.lettersAtLeast
                   && letters <= plainLetters * style.lettersAtMost;
        };
        const auto shown = screen.waitForPicture (restyled, 60000);
        keepForInspection (shown, juce::String ("video-pane-titler-") + style.what);
        EXPECT_TRUE (restyled (shown)) << "the letters did not change as the style asks: " << previewPixelsLike (shown, white)
                                       << " pixels against " << plainLetters << ", " << differingPixels (preview (shown), preview (titled))
                                       << " pixels changed";
        style.undo();
        const auto back = screen.waitForPicture (asTitled, 60000);
        EXPECT_TRUE (asTitled (back)) << "undone, the style left the letters changed in "
                                      << differingPixels (preview (back), preview (titled)) << " pixels";
    }

    screen.click (titler1280::colour.x, titler1280::colour.y);
    screen.xdotool ("key ctrl+a type --delay 40 '00ff00'");
    screen.xdotool ("key Return");
    const auto greenShown = [&] (const juce::Image& p) { return previewPixelsLike (p, green) > 150 && previewPixelsLike (p, white) < 20; };
    const auto coloured = screen.waitForPicture (greenShown, 60000);
    keepForInspection (coloured, "video-pane-titler-green");
    EXPECT_TRUE (greenShown (coloured)) << "the title did not take the colour typed";

    // Another typeface chosen from the list (its first, a serif one here, where the title starts
    // in a sans serif) redraws the letters in it.
    screen.click (titler1280::font.x, titler1280::font.y);
    ASSERT_NE (screen.waitForWindowTitled ("menu", 60000), 0u) << "the typefaces' list did not open";
    screen.xdotool ("key Down Return");
    const auto reshaped = [&] (const juce::Image& p) {
        return previewPixelsLike (p, green) > 50 && differingPixels (preview (p), preview (coloured)) > 100;
    };
    const auto retyped = screen.waitForPicture (reshaped, 60000);
    keepForInspection (retyped, "video-pane-titler-typeface");
    EXPECT_TRUE (reshaped (retyped)) << "the typeface chosen did not change the letters";

    screen.click (titler1280::showTitle.x, titler1280::showTitle.y);
    const auto noTitle = [&] (const juce::Image& p) { return p.isValid() && previewPixelsLike (p, green) < 20; };
    EXPECT_TRUE (noTitle (screen.waitForPicture (noTitle, 60000))) << "the title stayed when its switch went off";

    // A picture chosen in the program's file chooser shows once its switch is on, at half the
    // output's width to begin with, and grows with its scale.
    screen.click (titler1280::choosePicture.x, titler1280::choosePicture.y);
    ASSERT_TRUE (openFirstEntryOfChooser (screen, "Choose a picture for the titler", 3)) << "the chooser never listed the home folder";
    screen.click (titler1280::showPicture.x, titler1280::showPicture.y);
    const auto pictureShown = [&] (const juce::Image& p) { return previewPixelsLike (p, red) > 2000; };
    const auto pictured = screen.waitForPicture (pictureShown, 60000);
    keepForInspection (pictured, "video-pane-titler-picture");
    ASSERT_TRUE (pictureShown (pictured)) << "the picture did not show in the preview";
    const int halfScale = previewPixelsLike (pictured, red);

    screen.drag ({ titler1280::scaleX (0.5), titler1280::scaleY }, { titler1280::scaleX (1.0), titler1280::scaleY });
    const auto grown = [&] (const juce::Image& p) { return previewPixelsLike (p, red) > halfScale * 3; };
    const auto scaled = screen.waitForPicture (grown, 60000);
    keepForInspection (scaled, "video-pane-titler-scaled");
    EXPECT_TRUE (grown (scaled)) << "the picture did not grow with its scale: " << previewPixelsLike (scaled, red) << " pixels against "
                                 << halfScale;

    screen.click (titler1280::showPicture.x, titler1280::showPicture.y);
    const auto noPicture = [&] (const juce::Image& p) { return p.isValid() && previewPixelsLike (p, red) < 20; };
    EXPECT_TRUE (noPicture (screen.waitForPicture (noPicture, 60000))) << "the picture stayed when its switch went off";
}

// On a full HD screen the Titler tab keeps the pane's width: each control whole in its row, the
// grid beside it.
TEST (SkinVideoPane, TheTitlerTabShowsWholeAt1920x1080)
{
    ProgramScreen screen (1920, 1080);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (screen.settledPicture().isValid());
    ASSERT_TRUE (openVideoPane (screen)) << "the VIDEO pane did not open";
    screen.click (titler1280::tab.x, titler1280::tab.y);
    const auto shown = screen.settledPictureShowing (titlerChosen);
    EXPECT_TRUE (titlerChosen (shown)) << "the Titler tab is not the chosen one";
    expectLooksLikeReference (shown, "video-pane-titler-1920x1080");
}

// In the window's default size the Mix tab shows whole under the preview, down to its note, with
// the pane's background between the note and the window's bottom edge.
TEST (SkinVideoPane, TheMixTabShowsWholeAt1280x720)
{
    ProgramScreen screen (1280, 720);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (screen.settledPicture().isValid());
    ASSERT_TRUE (openVideoPane (screen)) << "the VIDEO pane did not open";
    const auto shown = screen.settledPictureShowing (videoPaneShown);
    expectLooksLikeReference (shown, "video-pane-1280x720");
    EXPECT_GT (textPixels (shown, pane1280::noteLines), 400) << "the note does not show";
    EXPECT_EQ (countPixels (shown, pane1280::noteLines, pane1280::buttonFace), 0) << "a control stands where the note should";
    EXPECT_EQ (textPixels (shown, pane1280::underNoteAt720), 0) << "the note runs into the window's bottom edge";
}
