// The pad editor as a performer edits a pad in the running program: the focused pad's waveform
// in the editor's timeline, following whichever pad is focused, and its end dragged there, which
// the pad takes as its own end (the Advanced tab's Region end shows it, and moves it back); a
// video pad's Video tab, whose settings the renderer's preview shows; a generator's declared
// controls in that tab, under their names; a generator that moves with the sound, following the
// master or, switched in the VIDEO pane, the input; the pad's name, typed over in the editor, on its face.
#include "tests/program/skin/PreviewLook.h"

namespace skin_pad_editor_test
{

using namespace skin_program;

/** The skin's passive colour: the waveform, and a fader's thumb. */
const juce::Colour passive (0xffbdbebf), markerRed (0xffff0000);

/** Where the editor's parts are in the 1280 x 800 window while it shows. */
namespace editor1280
{
/** The timeline, and inside it the waveform between the pad's start and end lines. */
const juce::Rectangle<int> timeline (994, 162, 272, 90), waveform (1004, 170, 250, 74);
/** The start and end lines where they rest, at the ends of the media, and the timeline's middle. */
constexpr int startLineX = 1001, endLineX = 1258, middleX = 1130, lineY = 206;
const juce::Point<int> advancedTab { 1164, 271 };
/** The Advanced tab's Region end fader: its thumb at the end, and at the middle. */
constexpr int regionEndY = 378, regionEndRightX = 1261;
/** The tabs: the Quick tab, whose right part only four tabs reach, and the Video tab of five. */
const juce::Rectangle<int> quickTab (994, 258, 50, 26), quickTabTail (1050, 258, 10, 26), videoTabArea (1212, 258, 52, 26);
const juce::Point<int> videoTab { 1238, 271 };
/** The Video tab's rows, under the tabs: they take their places after the tab shows. */
const juce::Rectangle<int> videoTabRows (994, 290, 272, 500);
/** The Video tab's faders: their left end and middle, and the rows of the picture's settings and
    of its chroma key (the key's switch spans the tab). */
constexpr int videoFaderLeftX = 1087, videoFaderMiddleX = 1175, hueY = 309, contrastY = 339, brightnessY = 369, saturationY = 399,
              scaleY = 429, xPositionY = 459, yPositionY = 489, keySwitchY = 524, keyColourY = 549, toleranceY = 579,
              smoothnessY = 609;
/** The pad's name over its timeline, which the performer may type over. */
const juce::Point<int> nameField { 1130, 141 };
const juce::Rectangle<int> nameFieldArea (996, 128, 268, 26);
/** The Quick tab's media field, and the generator's rows of the Video tab: name, then control. */
const juce::Point<int> mediaField { 1130, 333 };
const juce::Rectangle<int> mediaFieldArea (996, 320, 268, 26);
constexpr int videoFaderRightX = 1263;
/** Where a Video tab fader stands at a position from 0 to 1. */
inline int videoFaderX (double position) { return juce::roundToInt (videoFaderLeftX + position * (videoFaderRightX - videoFaderLeftX)); }
inline int generatorRowY (int n) { return 661 + 30 * n; }
/** The Video tab's FX selector, in the row after the chroma key's, and where it shows the FX picked. */
const juce::Point<int> fxSelector { 1175, 637 };
const juce::Rectangle<int> fxSelectorArea (1088, 628, 174, 18);
inline juce::Rectangle<int> generatorName (int n) { return { 994, generatorRowY (n) - 10, 86, 20 }; }
/** A pad's centre while the video pane shows beside the grid: the Visuals pack's bars in the
    first column. */
inline juce::Point<int> padBesideVideoPane (int column, int row) { return { 477 + 106 * column, 154 + 65 * row }; }
const juce::Point<int> barsBesideVideoPane = padBesideVideoPane (0, 0);
/** The stop button at the head of a column, while the video pane shows beside the grid. */
inline juce::Point<int> columnStopBesideVideoPane (int column) { return { 517 + 106 * column, 102 }; }
/** A pad's centre, columns and rows from 0: the grid gives the editor its room. */
inline juce::Point<int> pad (int column, int row) { return { 193 + 103 * column, at1280::firstPadY + 65 * row }; }
} // namespace editor1280

/** A strip of the timeline's height around x: where a start or end line stands, in full red. */
bool lineAt (const juce::Image& p, int x)
{
    return countPixels (p, { x - 8, editor1280::timeline.getY(), 16, editor1280::timeline.getHeight() }, markerRed) > 100;
}

/** Whether the chosen Quick tab is a quarter of the row wide: four tabs, no Video tab. */
bool wideQuickTab (const juce::Image& p) { return countPixels (p, editor1280::quickTabTail, chosenTab) > 150; }

/** Pixels of the waveform drawn inside the timeline. */
int waveformPixels (const juce::Image& p) { return countPixels (p, editor1280::waveform, passive); }

/** Whether the Region end fader's thumb stands around x. */
bool regionEndThumbAt (const juce::Image& p, int x)
{
    return countPixels (p, { x - 8, editor1280::regionEndY - 12, 16, 24 }, passive) > 40;
}

/** Whether the area shows something else than in the other picture: a field that took the focus,
    or shows what was typed. */
bool fieldChanged (const juce::Image& p, const juce::Image& before, juce::Rectangle<int> area)
{
    return p.isValid() && differingPixels (p.getClippedImage (area), before.getClippedImage (area)) > 30;
}

/** Types the text over what a field of the editor holds, as a performer does, and submits it with
    Return. The editor slides into its place: the field is clicked once it stands still, and what it
    holds is chosen once the click was taken; keys typed before it has the focus would reach the
    grid's shortcuts and play pads. False, reported, when the field took no focus or showed nothing
    typed. */
bool typeIntoField (ProgramScreen& screen, juce::Point<int> field, juce::Rectangle<int> area, const juce::String& text)
{
    const auto unfocused = areaStandingStill (screen, area);
    screen.click (field.x, field.y);
    screen.xdotool ("key ctrl+a");
    // Focused, the field shows what it held chosen, or no longer what to type in it.
    const auto focused = screen.waitForPicture ([&] (const juce::Image& p) { return fieldChanged (p, unfocused, area); });
    if (! fieldChanged (focused, unfocused, area))
    {
        ADD_FAILURE() << "the field took no focus";
        return false;
    }
    screen.xdotool ("type --delay 30 '" + text + "'");
    const bool typed = fieldChanged (screen.waitForPicture ([&] (const juce::Image& p) { return fieldChanged (p, focused, area); }), focused, area);
    EXPECT_TRUE (typed) << "the field shows nothing typed";
    screen.xdotool ("key Return");
    screen.restPointer();
    return typed;
}

/** Whether the chosen Quick tab is a fifth of the row wide: the editor of a pad with a picture. */
bool fiveTabs (const juce::Image& p) { return countPixels (p, editor1280::quickTab, chosenTab) > 500 && ! wideQuickTab (p); }

/** Opens the editor of the pad beside the video pane (five tabs, a picture's) at its Video tab. */
void openVideoTabOf (ProgramScreen& screen, juce::Point<int> padBesideVideoPane)
{
    screen.click (padBesideVideoPane.x, padBesideVideoPane.y, 3);
    ASSERT_TRUE (fiveTabs (screen.waitForPicture (fiveTabs))) << "the pad's editor has no Video tab";
    screen.click (editor1280::videoTab.x, editor1280::videoTab.y);
    const auto videoTabShown = [] (const juce::Image& p) { return countPixels (p, editor1280::videoTabArea, chosenTab) > 500; };
    ASSERT_TRUE (videoTabShown (screen.waitForPicture (videoTabShown))) << "the Video tab did not open";
    // The tab's rows take their places after it shows: a press while they move misses its fader.
    areaStandingStill (screen, editor1280::videoTabRows);
}

/** Closes the editor, which gives the video pane its place back, and waits until the preview shows
    what the condition looks for; whether it did. The picture shown last is kept under the name. */
bool previewShowsOnceEditorClosed (ProgramScreen& screen, const std::function<bool (const juce::Image&)>& condition,
                                   const juce::String& name)
{
    screen.click (at1280::editorCloseX, at1280::editorCloseY);
    // The pane comes back after the editor goes: until its chosen Mix tab shows, the grid stands
    // where the preview will.
    const auto shows = [&] (const juce::Image& p) { return videoPaneShown (p) && condition (p); };
    const auto shown = screen.waitForPicture (shows, 120000);
    keepForInspection (shown, name);
    // The preview shows while the pads still slide right to make room for the pane: a pad pressed
    // beside it before the pane stands still was another, whose editor the test then set.
    areaStandingStill (screen, at1280::videoPaneControls);
    return shows (shown);
}

/** A shader of the performer's that declares its inputs, of the types given ("float" or "bool"),
    named with the prefix and numbered from 1, each the brightness of its own vertical strip of the
    picture, from the left: at rest, black. */
juce::String stripsShader (const juce::String& prefix, const juce::StringArray& types)
{
    juce::StringArray inputs, strips;
    for (int i = 0; i < types.size(); ++i)
    {
        const auto name = prefix + juce::String (i + 1);
        const bool isSwitch = types[i] == "bool";
        inputs.add ("{ \"NAME\": \"" + name + "\", \"TYPE\": \"" + types[i] + "\", \"DEFAULT\": " + (isSwitch ? "false" : "0.0") + " }");
        strips.add ("strip == " + juce::String (i) + " ? " + (isSwitch ? "(" + name + " ? 1.0 : 0.0)" : name) + " : ");
    }
    return "/*{ \"INPUTS\": [ " + inputs.joinIntoString (", ") + " ] }*/\n"
           "void main() { int strip = int (floor (isf_FragNormCoord.x * " + juce::String (types.size()) + ".0));\n"
           "  float v = " + strips.joinIntoString ("") + "0.0;\n  gl_FragColor = vec4 (v, v, v, 1.0); }\n";
}

/** Whether the preview shows the strips lit up to the count, from the left, and the others dark. */
bool stripsLit (const juce::Image& p, int lit, int strips)
{
    const auto& area = at1280::videoPreview;
    for (int n = 0; n < strips; ++n)
    {
        const auto stripWidth = area.getWidth() / strips;
        const juce::Rectangle<int> inner (area.getX() + n * stripWidth + stripWidth / 4, area.getY() + area.getHeight() / 4, stripWidth / 2,
                                          area.getHeight() / 2);
        const auto light = countLightPixels (p, inner), all = inner.getWidth() * inner.getHeight();
        if (n < lit ? light < all * 9 / 10 : countPixels (p, inner, juce::Colours::black) < all * 9 / 10)
            return false;
    }
    return true;
}

/** The mask of a pad face's name: its near-white pixels, in the face's top row, as white on black. */
juce::Image nameOnFace (const juce::Image& p, juce::Point<int> pad)
{
    const juce::Rectangle<int> row (pad.x - 44, pad.y - 22, 88, 18);
    juce::Image mask (juce::Image::RGB, row.getWidth(), row.getHeight(), true);
    for (int y = 0; y < row.getHeight(); ++y)
        for (int x = 0; x < row.getWidth(); ++x)
        {
            const auto c = p.isValid() ? p.getPixelAt (row.getX() + x, row.getY() + y) : juce::Colour();
            mask.setPixelAt (x, y, juce::jmin (c.getRed(), c.getGreen(), c.getBlue()) > 200 ? juce::Colours::white : juce::Colours::black);
        }
    return mask;
}

/** Whether two masks of names show the same text: the faces' places may round a pixel apart. */
bool sameName (const juce::Image& a, const juce::Image& b)
{
    for (int dx = -2; dx <= 2; ++dx)
    {
        juce::Image moved (juce::Image::RGB, b.getWidth(), b.getHeight(), true);
        juce::Graphics (moved).drawImageAt (b, dx, 0);
        if (differingPixels (a, moved) <= 8)
            return true;
    }
    return false;
}

/** Opens the editor of the empty pad at that place of the window and gives it the file as its
    media by its media field, as a performer gives a pad a picture or a generator: the editor then
    has a Video tab. */
void giveEmptyPadMedia (ProgramScreen& screen, juce::Point<int> pad, const juce::File& media)
{
    screen.click (pad.x, pad.y, 3);
    const auto editorShown = [] (const juce::Image& p) { return countPixels (p, editor1280::quickTab, chosenTab) > 500; };
    ASSERT_TRUE (editorShown (screen.waitForPicture (editorShown))) << "no pad editor";
    ASSERT_TRUE (typeIntoField (screen, editor1280::mediaField, editor1280::mediaFieldArea, media.getFullPathName()));
    ASSERT_TRUE (fiveTabs (screen.waitForPicture (fiveTabs))) << "the pad's editor has no Video tab";
}

} // namespace skin_pad_editor_test

using namespace skin_pad_editor_test;

TEST (SkinPadEditor, TheTimelineShowsTheFocusedPadsWaveformAndItsEndDragsThePadsEnd)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (defaultPackShown (screen));

    // The chord's editor shows its four seconds of sound between its start and its end.
    const auto chordBeforeEditor = at1280::pad (2, 0);
    screen.click (chordBeforeEditor.x, chordBeforeEditor.y, 3);
    const auto shown = [] (const juce::Image& p) {
        return waveformPixels (p) > 500 && lineAt (p, editor1280::startLineX) && lineAt (p, editor1280::endLineX);
    };
    const auto chordShown = screen.waitForPicture (shown);
    keepForInspection (chordShown, "pad-editor-chord");
    ASSERT_TRUE (shown (chordShown)) << "no waveform in the chord's editor: " << waveformPixels (chordShown) << " pixels";
    EXPECT_TRUE (wideQuickTab (chordShown)) << "a sound's editor has a Video tab";
    const auto chordWaveform = chordShown.getClippedImage (editor1280::waveform);
    // The editor shows while the grid still narrows to give it room: the pads are pressed once
    // they stand in their new places, or the one pressed may be its neighbour.
    screen.settledPicture();

    // It follows the focused pad: the kick's short hit, then nothing for an empty pad.
    const auto kick = editor1280::pad (0, 0), empty = editor1280::pad (5, 0), chord = editor1280::pad (2, 0);
    screen.click (kick.x, kick.y, 3);
    const auto kickShown = screen.waitForPicture ([&] (const juce::Image& p) {
        return shown (p) && differingPixels (p.getClippedImage (editor1280::waveform), chordWaveform) > 1000; });
    keepForInspection (kickShown, "pad-editor-kick");
    EXPECT_GT (differingPixels (kickShown.getClippedImage (editor1280::waveform), chordWaveform), 1000) << "the timeline kept the chord";
    screen.click (empty.x, empty.y, 3);
    const auto blank = [] (const juce::Image& p) {
        return waveformPixels (p) == 0 && ! lineAt (p, editor1280::startLineX) && ! lineAt (p, editor1280::endLineX);
    };
    EXPECT_TRUE (blank (screen.waitForPicture (blank))) << "the timeline kept the kick for an empty pad";

    // The kick lasts one beat: its end, dragged to the middle, stays a beat after its start. The
    // Advanced tab, shown after the drag, says the drag was taken.
    screen.click (kick.x, kick.y, 3);
    ASSERT_TRUE (shown (screen.waitForPicture (shown))) << "the kick did not come back";
    screen.drag ({ editor1280::endLineX + 2, editor1280::lineY }, { editor1280::middleX, editor1280::lineY });
    screen.click (editor1280::advancedTab.x, editor1280::advancedTab.y);
    const auto advancedShown = [] (const juce::Image& p) { return countPixels (p, { 1132, 258, 64, 26 }, chosenTab) > 1000; };
    ASSERT_TRUE (advancedShown (screen.waitForPicture (advancedShown))) << "no Advanced tab";
    const auto kickAdvanced = screen.settledPicture();
    EXPECT_TRUE (lineAt (kickAdvanced, editor1280::endLineX) && regionEndThumbAt (kickAdvanced, editor1280::regionEndRightX))
        << "the kick was cut shorter than a beat";

    // The chord's end dragged to the middle is the pad's: the line stands there, what follows is
    // shaded, and the Region end fader shows it. That fader, moved back, moves the line back.
    screen.click (chord.x, chord.y, 3);
    const auto chordAgain = [&] (const juce::Image& p) { return shown (p) && differingPixels (p.getClippedImage (editor1280::waveform), chordWaveform) < 200; };
    ASSERT_TRUE (chordAgain (screen.waitForPicture (chordAgain))) << "the chord did not come back";
    screen.drag ({ editor1280::endLineX + 2, editor1280::lineY }, { editor1280::middleX, editor1280::lineY });
    screen.click (editor1280::advancedTab.x, editor1280::advancedTab.y);
    const auto endInTheMiddle = [] (const juce::Image& p) {
        return lineAt (p, editor1280::middleX) && ! lineAt (p, editor1280::endLineX) && regionEndThumbAt (p, editor1280::middleX);
    };
    const auto cut = screen.waitForPicture (endInTheMiddle);
    keepForInspection (cut, "pad-editor-chord-end-dragged");
    EXPECT_TRUE (endInTheMiddle (cut)) << "the chord's end did not move to the middle";

    screen.drag ({ editor1280::middleX, editor1280::regionEndY }, { editor1280::regionEndRightX + 10, editor1280::regionEndY });
    const auto endAtTheEnd = [] (const juce::Image& p) {
        return lineAt (p, editor1280::endLineX) && ! lineAt (p, editor1280::middleX) && regionEndThumbAt (p, editor1280::regionEndRightX);
    };
    EXPECT_TRUE (endAtTheEnd (screen.waitForPicture (endAtTheEnd))) << "the Region end fader did not move the timeline's end";
}

TEST (SkinPadEditor, AVideoPadsEditorHasAVideoTabWhoseSettingsTheRendererShows)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (playTheBarsInTheVideoPane (screen));

    // The bars' editor, in the video pane's place, has five tabs; its Video tab shows the
    // picture's settings.
    ASSERT_NO_FATAL_FAILURE (openVideoTabOf (screen, editor1280::barsBesideVideoPane));
    keepForInspection (screen.picture(), "pad-editor-video-tab");

    // Its saturation taken to nothing, the preview shows the bars in greys.
    screen.drag ({ editor1280::videoFaderMiddleX, editor1280::saturationY }, { editor1280::videoFaderLeftX - 10, editor1280::saturationY });
    // Closed, the editor gives the video pane its place back.
    screen.click (at1280::editorCloseX, at1280::editorCloseY);
    const auto greyBars = [] (const juce::Image& p) {
        return p.isValid() && huesShown (p.getClippedImage (at1280::videoPreview)) == 0
               && countPixels (p, at1280::videoPreview, juce::Colours::black) < 5000;
    };
    const auto shown = screen.waitForPicture (greyBars, 120000);
    keepForInspection (shown, "pad-editor-video-saturation");
    EXPECT_TRUE (greyBars (shown)) << "the preview still shows " << huesShown (shown.getClippedImage (at1280::videoPreview)) << " hues";
}

// One of the performer's FX files, as they drop them into the user FX folder, picked in a playing
// video pad's Video tab: the preview shows the pad's picture through it.
TEST (SkinPadEditor, AUserFxPickedInAVideoPadsVideoTabIsDrawnOnItsPicture)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    // The FX folder is read as the program starts.
    const auto fx = screen.getHome().getContentFolder().getChildFile ("Fxs/Video/Magenta.fs");
    ASSERT_TRUE (fx.getParentDirectory().createDirectory());
    ASSERT_TRUE (fx.replaceWithText ("/*{ \"ISFVSN\": \"2\", \"INPUTS\": [ { \"NAME\": \"inputImage\", \"TYPE\": \"image\" } ] }*/\n"
                                     "void main() { vec4 c = IMG_THIS_PIXEL (inputImage); gl_FragColor = vec4 (1.0, 0.0, 1.0, c.a); }\n"));
    ASSERT_TRUE (screen.startAgain()) << "the program did not start again";
    ASSERT_TRUE (playTheBarsInTheVideoPane (screen));
    // Across the preview, where the bars show several colours: the preview draws the mix a little dimmer.
    const auto magenta = [] (const juce::Image& p) {
        const auto& area = at1280::videoPreview;
        for (const float x : { 0.25f, 0.5f, 0.75f })
        {
            const auto c = p.isValid() ? p.getPixelAt (area.getX() + (int) (x * (float) area.getWidth()), area.getCentreY()) : juce::Colour();
            if (c.getRed() < 150 || c.getBlue() < 150 || c.getGreen() > 60)
                return false;
        }
        return true;
    };
    ASSERT_FALSE (magenta (screen.picture())) << "the bars are magenta before any FX";

    ASSERT_NO_FATAL_FAILURE (openVideoTabOf (screen, editor1280::barsBesideVideoPane));
    const auto beforePick = screen.settledPicture();
    screen.click (editor1280::fxSelector.x, editor1280::fxSelector.y);
    const auto fxList = screen.waitForWindowTitled ("menu");
    ASSERT_NE (fxList, 0u) << "the FX list did not open";
    // Keys typed before the list has painted and taken the keyboard may reach the window under it.
    ASSERT_TRUE (screen.settledPictureOf (fxList).isValid()) << "the FX list never settled";
    keepForInspection (screen.picture(), "pad-editor-fx-menu");
    screen.xdotool ("key Down Down Return"); // past NONE, the one file
    ASSERT_TRUE (screen.waitUntilNoWindowTitled ("menu")) << "the FX list took no Return";
    // The selector shows the entry the list closed on: a list closed on another (keys lost on a
    // loaded machine) tells itself here, not as a preview that never changes. The pointer leaves
    // the selector, whose look under it is no pick.
    screen.restPointer();
    const auto picked = [&] (const juce::Image& p) { return fieldChanged (p, beforePick, editor1280::fxSelectorArea); };
    const auto pickShown = screen.waitForPicture (picked);
    keepForInspection (pickShown, "pad-editor-fx-picked");
    ASSERT_TRUE (picked (pickShown)) << "the FX selector does not show the FX picked";
    screen.click (at1280::editorCloseX, at1280::editorCloseY);
    const auto shown = screen.waitForPicture (magenta, 120000);
    keepForInspection (shown, "pad-editor-fx-preview");
    ASSERT_TRUE (screen.isRunning()) << "the program ended";
    EXPECT_TRUE (magenta (shown)) << "the preview does not show the pad through its FX";
}

// A shader typed into the editor's media field of an empty pad, and played: its two declared
// controls show under their names, a fader and a switch, and what they set the preview shows.
TEST (SkinPadEditor, AGeneratorsDeclaredControlsShowInItsVideoTabByNameAndSetItsPicture)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (defaultPackShown (screen));
    const auto shader = screen.getHome().folder.getChildFile ("glow.fs");
    ASSERT_TRUE (shader.replaceWithText ("/*{ \"INPUTS\": [ { \"NAME\": \"redness\", \"TYPE\": \"float\", \"DEFAULT\": 0.0 },\n"
                                         "  { \"NAME\": \"blueOn\", \"TYPE\": \"bool\", \"DEFAULT\": false } ] }*/\n"
                                         "void main() { gl_FragColor = vec4 (redness, 0.0, blueOn ? 1.0 : 0.0, 1.0); }\n"));

    const auto pad = editor1280::pad (5, 0);
    ASSERT_NO_FATAL_FAILURE (giveEmptyPadMedia (screen, at1280::pad (5, 0), shader));

    screen.click (pad.x, pad.y);
    screen.click (editor1280::videoTab.x, editor1280::videoTab.y);
    const auto controlsNamed = [] (const juce::Image& p) {
        return textPixels (p, editor1280::generatorName (1)) > 20 && textPixels (p, editor1280::generatorName (2)) > 20; };
    const auto named = screen.waitForPicture (controlsNamed, 120000);
    keepForInspection (named, "pad-editor-generator");
    ASSERT_TRUE (controlsNamed (named)) << "the generator's controls are not shown";
    // Named, the rows may still be taking their places: a press while they move misses its fader.
    areaStandingStill (screen, editor1280::videoTabRows);

    // Redness full and the switch on: the preview turns from black to magenta.
    screen.drag ({ editor1280::videoFaderLeftX, editor1280::generatorRowY (1) }, { editor1280::videoFaderRightX + 10, editor1280::generatorRowY (1) });
    screen.click (editor1280::videoFaderMiddleX, editor1280::generatorRowY (2));
    screen.click (at1280::editorCloseX, at1280::editorCloseY);
    screen.click (at1280::videoX, at1280::videoY);
    const auto magenta = [] (const juce::Image& p) {
        const auto centre = p.isValid() ? p.getPixelAt (at1280::videoPreview.getCentreX(), at1280::videoPreview.getCentreY()) : juce::Colour();
        return centre.getRed() > 200 && centre.getBlue() > 200 && centre.getGreen() < 60;
    };
    const auto preview = screen.waitForPicture (magenta, 120000);
    keepForInspection (preview, "pad-editor-generator-preview");
    ASSERT_TRUE (screen.isRunning()) << "the program ended";
    EXPECT_TRUE (magenta (preview)) << "the preview does not show the controls' colour";
}

namespace skin_pad_editor_test
{

/** A move of a Video tab fader from its middle, and what the preview shows then of the picture it
    showed before. Positions past 0 or 1 take the fader to its end. */
struct PictureStep
{
    const char* what;
    int y;
    double moved;
    std::function<bool (const Look& before, const Look& now, const juce::Image& beforePicture, const juce::Image& nowPicture)> shows;
};

/** Whether the picture is as it was before: whole, as colourful, as bright and where it was. */
bool atRest (const juce::Image& before, const juce::Image& now)
{
    const auto was = lookOfPreview (before), is = lookOfPreview (now);
    return showsWholeColourfulPicture (is) && shareOfHuesTurned (before, now) < 0.2 && std::abs (is.brightness - was.brightness) < 0.1
           && std::abs ((is.litLeft - is.litRight) - (was.litLeft - was.litRight)) < 0.2
           && std::abs ((is.litTop - is.litBottom) - (was.litTop - was.litBottom)) < 0.2;
}

/** The share of the preview's pixels (sampled, where the two differ) that shows the layer's colour
    over the picture below it: 0 where the picture below shows as it is, 1 where the layer hides it. */
double shareOfLayerShown (const juce::Image& layer, const juce::Image& below, const juce::Image& now)
{
    std::vector<double> shares;
    const auto& area = at1280::videoPreview;
    for (int y = area.getY(); y < area.getBottom(); y += 3)
        for (int x = area.getX(); x < area.getRight(); x += 3)
        {
            const auto l = layer.getPixelAt (x, y), b = below.getPixelAt (x, y), n = now.getPixelAt (x, y);
            const double lr = l.getRed() - b.getRed(), lg = l.getGreen() - b.getGreen(), lb = l.getBlue() - b.getBlue();
            const double length = lr * lr + lg * lg + lb * lb;
            if (length > 80.0 * 80.0)
                shares.push_back (((n.getRed() - b.getRed()) * lr + (n.getGreen() - b.getGreen()) * lg + (n.getBlue() - b.getBlue()) * lb) / length);
        }
    if (shares.empty())
        return -1.0;
    std::nth_element (shares.begin(), shares.begin() + (long) shares.size() / 2, shares.end());
    return shares[shares.size() / 2];
}

/** The share of the preview's pixels (sampled) that are clearly green: more green than red or blue. */
double greenShare (const juce::Image& p)
{
    int n = 0, green = 0;
    const auto& area = at1280::videoPreview;
    for (int y = area.getY() + 4; y < area.getBottom() - 4; y += 3)
        for (int x = area.getX() + 8; x < area.getRight() - 8; x += 3, ++n)
        {
            const auto c = p.isValid() ? p.getPixelAt (x, y) : juce::Colour();
            green += c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 40 ? 1 : 0;
        }
    return (double) green / n;
}

/** Gives the empty pad beside the video pane the file as its media, and plays it. */
void playInEmptyPad (ProgramScreen& screen, int column, const juce::File& media)
{
    ASSERT_NO_FATAL_FAILURE (giveEmptyPadMedia (screen, editor1280::padBesideVideoPane (column, 0), media));
    const auto inEditor = editor1280::pad (column, 0);
    screen.click (inEditor.x, inEditor.y);
}

} // namespace skin_pad_editor_test

// A video pad (the bars): each of its Video tab's colour and placement faders moves the picture the
// preview shows as its name says, and put back in its middle, the picture is as it was.
TEST (SkinPadEditor, AVideoPadsColourAndPlacementChangeItsPictureAndTurnBack)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (playTheBarsInTheVideoPane (screen));

    const PictureStep steps[] = {
        { "hue", editor1280::hueY, -0.05, [] (const Look&, const Look& is, const juce::Image& before, const juce::Image& now) {
             return is.lit > 0.7 && shareOfHuesTurned (before, now) > 0.6; } },
        { "contrast", editor1280::contrastY, -0.05, [] (const Look&, const Look& is, auto&&, auto&&) { return is.litSpread < 0.03 && is.hues == 0; } },
        { "brightness", editor1280::brightnessY, -0.05, [] (const Look&, const Look& is, auto&&, auto&&) { return is.lit < 0.02; } },
        // A quarter of the way, the picture shows at half its width and height, in the middle.
        { "scale", editor1280::scaleY, 0.25, [] (const Look& was, const Look& is, auto&&, auto&&) {
             return is.lit > 0.05 && is.lit < was.lit * 0.5 && std::abs (is.litLeft - is.litRight) < 0.1 && std::abs (is.litTop - is.litBottom) < 0.1; } },
        // Three quarters of the way, half of it has left one side.
        { "x-position", editor1280::xPositionY, 0.75, [] (const Look&, const Look& is, auto&&, auto&&) { return std::abs (is.litLeft - is.litRight) > 0.6; } },
        { "y-position", editor1280::yPositionY, 0.75, [] (const Look&, const Look& is, auto&&, auto&&) { return std::abs (is.litTop - is.litBottom) > 0.6; } },
    };
    const auto bars = editor1280::barsBesideVideoPane;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const auto name = juce::String ("pad-editor-bars-") + step.what;
        // The picture moves as it plays: what it was is read once it shows whole, beside a pane
        // that stands still: while the pane slides in, the grid covers part of its preview.
        areaStandingStill (screen, at1280::videoPaneControls);
        const auto before = screen.waitForPicture ([] (const juce::Image& p) { return showsWholeColourfulPicture (lookOfPreview (p)); });
        ASSERT_TRUE (showsWholeColourfulPicture (lookOfPreview (before))) << "the preview does not show the bars";
        keepForInspection (before, name + "-before");
        const auto was = lookOfPreview (before);

        ASSERT_NO_FATAL_FAILURE (openVideoTabOf (screen, bars));
        screen.drag ({ editor1280::videoFaderMiddleX, step.y }, { editor1280::videoFaderX (step.moved), step.y });
        EXPECT_TRUE (previewShowsOnceEditorClosed (
            screen, [&] (const juce::Image& p) { return step.shows (was, lookOfPreview (p), before, p); }, name))
            << "the preview did not change";

        ASSERT_NO_FATAL_FAILURE (openVideoTabOf (screen, bars));
        // A press past the fader's end would miss it: the thumb stands at its end.
        screen.drag ({ editor1280::videoFaderX (juce::jlimit (0.0, 1.0, step.moved)), step.y }, { editor1280::videoFaderMiddleX, step.y });
        EXPECT_TRUE (previewShowsOnceEditorClosed (screen, [&] (const juce::Image& p) { return atRest (before, p); }, name + "-back"))
            << "the picture did not turn back";
    }
}

// A leaf-green layer (a shader in the fourth column) laid over the bars: a chroma key of pure green,
// typed as its colour, keeps the layer while its tolerance is nothing, takes it away once the
// tolerance reaches its colour, lets the bars partly through with a smoothness instead, and
// switched off, gives the layer back.
TEST (SkinPadEditor, AChromaKeyOfATypedColourToleranceAndSmoothnessLetsTheLayerBelowThrough)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (playTheBarsInTheVideoPane (screen));
    // The mix lays each column over the one before, rather than lightening it.
    screen.click (at1280::videoTransition.x, at1280::videoTransition.y);
    ASSERT_NE (screen.waitForWindowTitled ("menu", 60000), 0u) << "the transitions list did not open";
    screen.xdotool ("key Down Down Down Return"); // Layers →: the first column at the bottom
    ASSERT_TRUE (screen.waitUntilNoWindowTitled ("menu")) << "the transitions list stayed open";
    const auto bars = screen.waitForPicture ([] (const juce::Image& p) { return showsWholeColourfulPicture (lookOfPreview (p)); });
    const auto shader = screen.getHome().folder.getChildFile ("leaf.fs");
    ASSERT_TRUE (shader.replaceWithText ("/*{ \"INPUTS\": [] }*/\nvoid main() { gl_FragColor = vec4 (0.0, 0.8, 0.2, 1.0); }\n"));

    ASSERT_NO_FATAL_FAILURE (playInEmptyPad (screen, 3, shader));
    // The layer, at its column's level, lets a little of the bars through: what the key takes away
    // is measured against the mix it made before.
    const auto leafShown = [] (const juce::Image& p) { return greenShare (p) > 0.8; };
    ASSERT_TRUE (previewShowsOnceEditorClosed (screen, leafShown, "pad-editor-key-layer")) << "the layer does not cover the bars";
    const auto layer = screen.picture();
    const auto covered = [&] (const juce::Image& p) { return leafShown (p) && shareOfLayerShown (layer, bars, p) > 0.8; };
    const auto fader = [&] (int y, double from, double to) { screen.drag ({ editor1280::videoFaderX (from), y }, { editor1280::videoFaderX (to), y }); };

    const struct
    {
        const char* what;
        std::function<void()> act;
        std::function<bool (const juce::Image&)> shows;
    } steps[] = {
        { "on-without-tolerance",
          [&] {
              screen.click (editor1280::videoFaderMiddleX - 45, editor1280::keySwitchY);
              typeIntoField (screen, { editor1280::videoFaderMiddleX, editor1280::keyColourY },
                             { editor1280::videoFaderLeftX, editor1280::keyColourY - 12, 178, 24 }, "FF00FF00");
              // The track's own tolerance and smoothness, where its faders start, taken to nothing.
              fader (editor1280::toleranceY, 0.1, -0.05);
              fader (editor1280::smoothnessY, 0.31, -0.05);
          },
          covered },
        { "tolerance", [&] { fader (editor1280::toleranceY, 0.0, 0.25); },
          [&] (const juce::Image& p) { return showsWholeColourfulPicture (lookOfPreview (p)) && shareOfLayerShown (layer, bars, p) < 0.1; } },
        { "smoothness",
          [&] {
              fader (editor1280::toleranceY, 0.25, -0.05);
              fader (editor1280::smoothnessY, 0.0, 0.5);
          },
          [&] (const juce::Image& p) {
              const auto share = shareOfLayerShown (layer, bars, p);
              return share > 0.1 && share < 0.6;
          } },
        { "off", [&] { screen.click (editor1280::videoFaderMiddleX - 45, editor1280::keySwitchY); }, covered },
    };
    const auto beside = editor1280::padBesideVideoPane (3, 0);
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        ASSERT_NO_FATAL_FAILURE (openVideoTabOf (screen, beside));
        step.act();
        EXPECT_TRUE (previewShowsOnceEditorClosed (screen, step.shows, juce::String ("pad-editor-key-") + step.what))
            << "the layer's share shown: " << shareOfLayerShown (layer, bars, screen.picture());
    }
}

// Two shaders of the performer's, each declaring four controls, switches and faders in two orders,
// played in turn: each control, set in the Video tab, lights its own strip of the picture.
TEST (SkinPadEditor, EachOfAGeneratorsFourControlsSetsItsOwnPartOfThePicture)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (defaultPackShown (screen));
    // The pads move right to make room for the pane: a pad pressed before they stood in their new
    // places was the next column's, which took the generator instead.
    ASSERT_TRUE (openVideoPane (screen)) << "the VIDEO pane did not open";
    screen.settledPicture();

    const struct { const char* prefix; juce::StringArray types; int column; } generators[] = {
        { "first", { "bool", "float", "float", "bool" }, 5 },
        { "second", { "float", "bool", "bool", "float" }, 6 },
    };
    for (const auto& generator : generators)
    {
        SCOPED_TRACE (generator.prefix);
        const auto shader = screen.getHome().folder.getChildFile (juce::String (generator.prefix) + ".fs");
        ASSERT_TRUE (shader.replaceWithText (stripsShader (generator.prefix, generator.types)));
        ASSERT_NO_FATAL_FAILURE (playInEmptyPad (screen, generator.column, shader));
        const auto name = juce::String ("pad-editor-strips-") + generator.prefix;
        ASSERT_TRUE (previewShowsOnceEditorClosed (screen, [] (const juce::Image& p) { return stripsLit (p, 0, 4); }, name))
            << "the generator's picture is not black at rest";

        for (int n = 1; n <= 4; ++n)
        {
            SCOPED_TRACE (n);
            ASSERT_NO_FATAL_FAILURE (openVideoTabOf (screen, editor1280::padBesideVideoPane (generator.column, 0)));
            const auto y = editor1280::generatorRowY (n);
            if (generator.types[n - 1] == "bool")
                screen.click (editor1280::videoFaderMiddleX, y);
            else
                screen.drag ({ editor1280::videoFaderLeftX, y }, { editor1280::videoFaderRightX + 10, y });
            EXPECT_TRUE (previewShowsOnceEditorClosed (screen, [n] (const juce::Image& p) { return stripsLit (p, n, 4); },
                                                       name + "-" + juce::String (n)))
                << "control " << n << " did not light its strip alone";
        }
        // Stopped, it leaves the mix to the next.
        const auto stop = editor1280::columnStopBesideVideoPane (generator.column);
        screen.click (stop.x, stop.y);
    }
}

// The faces of the Visuals pack's pads show their names; typed over in a pad's editor, the name is
// the one its face shows, and the one the library keeps. A blank name keeps the pad's own.
TEST (SkinPadEditor, APadsFaceShowsItsNameAsThePackNamesItAndAsTypedInItsEditor)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (playVisualsPack (screen));

    // Beside the life pad's editor, the first three faces show the pack's three names.
    const auto lifeBeforeEditor = at1280::pad (1, 0);
    const auto barsFace = editor1280::pad (0, 0), lifeFace = editor1280::pad (1, 0), cardFace = editor1280::pad (2, 0);
    screen.click (lifeBeforeEditor.x, lifeBeforeEditor.y, 3);
    const auto editorShown = [] (const juce::Image& p) { return countPixels (p, editor1280::quickTab, chosenTab) > 500; };
    ASSERT_TRUE (editorShown (screen.waitForPicture (editorShown))) << "no pad editor";
    const auto grid = screen.settledPicture();
    ASSERT_TRUE (grid.isValid());
    keepForInspection (grid, "pad-editor-names");
    const auto bars = nameOnFace (grid, barsFace), life = nameOnFace (grid, lifeFace), card = nameOnFace (grid, cardFace);
    for (const auto* mask : { &bars, &life, &card })
        EXPECT_GT (countPixels (*mask, mask->getBounds(), juce::Colours::white), 20) << "a face shows no name";
    EXPECT_FALSE (sameName (bars, life) || sameName (life, card) || sameName (bars, card)) << "the faces show the same name";
    const auto faceShows = [] (juce::Point<int> face, const juce::Image& name) {
        return [face, name] (const juce::Image& p) { return sameName (nameOnFace (p, face), name); };
    };

    // The life pad named as the bars are: its face shows the bars' name.
    ASSERT_TRUE (typeIntoField (screen, editor1280::nameField, editor1280::nameFieldArea, "bars"));
    const auto barsTwice = screen.waitForPicture (faceShows (lifeFace, bars));
    keepForInspection (barsTwice, "pad-editor-renamed");
    EXPECT_TRUE (faceShows (lifeFace, bars) (barsTwice)) << "the face does not show the name typed";

    // Blanks typed over the test card's name leave it as it was (the library says so at the end);
    // the life pad, renamed once more, shows neither the bars' name nor its own.
    screen.click (cardFace.x, cardFace.y, 3);
    ASSERT_TRUE (typeIntoField (screen, editor1280::nameField, editor1280::nameFieldArea, "   "));
    screen.click (lifeFace.x, lifeFace.y, 3);
    ASSERT_TRUE (typeIntoField (screen, editor1280::nameField, editor1280::nameFieldArea, "sunrise"));
    const auto renamedAgain = [&] (const juce::Image& p) {
        return countPixels (nameOnFace (p, lifeFace), { 0, 0, 88, 18 }, juce::Colours::white) > 20 && ! faceShows (lifeFace, bars) (p)
               && ! faceShows (lifeFace, life) (p);
    };
    const auto sunrise = screen.waitForPicture (renamedAgain);
    keepForInspection (sunrise, "pad-editor-renamed-again");
    EXPECT_TRUE (renamedAgain (sunrise)) << "the second name does not show";
    EXPECT_TRUE (faceShows (cardFace, card) (sunrise)) << "the blank name changed the test card's face";

    screen.quit();
    const auto& home = screen.getHome();
    EXPECT_EQ (home.queryLibrary ("SELECT count(*) FROM sampleTracks WHERE name = 'sunrise';"), "1");
    EXPECT_EQ (home.queryLibrary ("SELECT count(*) FROM sampleTracks WHERE name = 'life';"), "0");
    EXPECT_EQ (home.queryLibrary ("SELECT count(*) FROM sampleTracks WHERE name = 'test card';"), "1") << "the blank name was kept";
}

// A generator lit by the sound's level follows the master while the VIDEO pane's "Generators react
// to the input" is off: lit while the kick plays. Switched on, it follows the input, which hears
// nothing: dark; and lit again once the program's output is looped back to its input.
TEST (SkinPadEditor, AGeneratorFollowsTheMasterOrSwitchedInTheVideoPaneTheInput)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (defaultPackShown (screen));
    const auto shader = screen.getHome().folder.getChildFile ("level.fs");
    ASSERT_TRUE (shader.replaceWithText ("/*{ \"INPUTS\": [] }*/\nuniform float audioLevel;\n"
                                         "void main() { gl_FragColor = vec4 (audioLevel > 0.05 ? 1.0 : 0.0, 0.0, 0.0, 1.0); }\n"));
    ASSERT_NO_FATAL_FAILURE (giveEmptyPadMedia (screen, at1280::pad (5, 0), shader));
    screen.click (at1280::editorCloseX, at1280::editorCloseY);
    screen.settledPicture();

    for (const auto pad : { at1280::pad (5, 0), at1280::pad (0, 0) })
        screen.click (pad.x, pad.y);
    screen.click (at1280::videoX, at1280::videoY);
    const auto centreOf = [] (const juce::Image& p) {
        return p.isValid() ? p.getPixelAt (at1280::videoPreview.getCentreX(), at1280::videoPreview.getCentreY()) : juce::Colour(); };
    const auto lit = [&] (const juce::Image& p) { const auto c = centreOf (p); return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60; };
    const auto dark = [&] (const juce::Image& p) { return p.isValid() && centreOf (p).getBrightness() < 0.1f; };

    const auto withTheMaster = screen.waitForPicture (lit, 120000);
    keepForInspection (withTheMaster, "generator-follows-the-master");
    ASSERT_TRUE (lit (withTheMaster)) << "the generator does not light with the kick";

    const juce::Point<int> reactToInput { 272, 664 };
    screen.click (reactToInput.x, reactToInput.y);
    const auto withTheInput = screen.waitForPicture (dark, 120000);
    keepForInspection (withTheInput, "generator-follows-the-input");
    EXPECT_TRUE (dark (withTheInput)) << "switched to the silent input, the generator stays lit";

    const auto loop = "jack_connect Calderwave:out_1 Calderwave:in_1";
    ASSERT_EQ (std::system (loop), 0) << loop;
    const auto heardAtInput = screen.waitForPicture (lit, 120000);
    keepForInspection (heardAtInput, "generator-follows-the-looped-input");
    EXPECT_TRUE (lit (heardAtInput)) << "the generator does not light with the kick at the input";
}
