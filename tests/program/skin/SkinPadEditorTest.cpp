// The pad editor as a performer edits a pad in the running program: the focused pad's waveform
// in the editor's timeline, following whichever pad is focused, and its end dragged there, which
// the pad takes as its own end (the Advanced tab's Region end shows it, and moves it back); a
// video pad's Video tab, whose settings the renderer's preview shows; a generator's declared
// controls in that tab, under their names; a generator that moves with the sound, following the
// master or, switched in the VIDEO pane, the input.
#include "tests/program/skin/SkinProgram.h"

#include <string>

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
/** The Video tab's faders: their left end and middle, and the row of Saturation. */
constexpr int videoFaderLeftX = 1087, videoFaderMiddleX = 1175, saturationY = 399;
/** The Quick tab's media field, and the generator's rows of the Video tab: name, then control. */
const juce::Point<int> mediaField { 1130, 333 };
const juce::Rectangle<int> mediaFieldArea (996, 320, 268, 26);
constexpr int videoFaderRightX = 1263;
inline int generatorRowY (int n) { return 661 + 30 * n; }
/** The Video tab's FX selector, in the row after the chroma key's. */
const juce::Point<int> fxSelector { 1175, 637 };
inline juce::Rectangle<int> generatorName (int n) { return { 994, generatorRowY (n) - 10, 86, 20 }; }
/** The Visuals pack's bars in the first column, while the video pane shows beside the grid. */
const juce::Point<int> barsBesideVideoPane { 477, 154 };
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

/** The shader typed into the editor's media field of the empty first pad of the column, as a
    performer gives a pad a generator: the editor then has a Video tab. What went wrong, or nothing. */
std::string typeGeneratorIntoEmptyPad (ProgramScreen& screen, const juce::File& shader, int column)
{
    const auto padBeforeEditor = at1280::pad (column, 0);
    screen.click (padBeforeEditor.x, padBeforeEditor.y, 3);
    const auto editorShown = [] (const juce::Image& p) { return countPixels (p, editor1280::quickTab, chosenTab) > 500; };
    if (! editorShown (screen.waitForPicture (editorShown)))
        return "no pad editor";
    // The editor slides into its place: the field is clicked once it stands still. Keys typed
    // before it has the focus would reach the grid's shortcuts and play pads.
    const auto unfocused = screen.settledPicture();
    screen.click (editor1280::mediaField.x, editor1280::mediaField.y);
    const auto changedField = [] (const juce::Image& before) {
        return [before] (const juce::Image& p) {
            return p.isValid() && differingPixels (p.getClippedImage (editor1280::mediaFieldArea), before.getClippedImage (editor1280::mediaFieldArea)) > 30; };
    };
    // Focused, the field no longer shows what to type in it.
    const auto focused = screen.waitForPicture (changedField (unfocused));
    if (! changedField (unfocused) (focused))
        return "the media field took no focus";
    screen.xdotool ("type --delay 30 '" + shader.getFullPathName() + "'");
    if (! changedField (focused) (screen.waitForPicture (changedField (focused))))
        return "the media field shows nothing typed";
    screen.xdotool ("key Return");
    screen.restPointer();
    const auto fiveTabs = [&] (const juce::Image& p) { return editorShown (p) && ! wideQuickTab (p); };
    return fiveTabs (screen.waitForPicture (fiveTabs)) ? "" : "the generator's editor has no Video tab";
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

/** Opens the editor of the bars pad beside the video pane (five tabs, a video pad's) at its Video tab. */
static void openTheBarsVideoTab (ProgramScreen& screen)
{
    screen.click (editor1280::barsBesideVideoPane.x, editor1280::barsBesideVideoPane.y, 3);
    const auto fiveTabs = [] (const juce::Image& p) { return countPixels (p, editor1280::quickTab, chosenTab) > 500 && ! wideQuickTab (p); };
    ASSERT_TRUE (fiveTabs (screen.waitForPicture (fiveTabs))) << "the video pad's editor has no Video tab";
    screen.click (editor1280::videoTab.x, editor1280::videoTab.y);
    const auto videoTabShown = [] (const juce::Image& p) { return countPixels (p, editor1280::videoTabArea, chosenTab) > 500; };
    ASSERT_TRUE (videoTabShown (screen.waitForPicture (videoTabShown))) << "the Video tab did not open";
}

TEST (SkinPadEditor, AVideoPadsEditorHasAVideoTabWhoseSettingsTheRendererShows)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (playTheBarsInTheVideoPane (screen));

    // The bars' editor, in the video pane's place, has five tabs; its Video tab shows the
    // picture's settings.
    ASSERT_NO_FATAL_FAILURE (openTheBarsVideoTab (screen));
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

    ASSERT_NO_FATAL_FAILURE (openTheBarsVideoTab (screen));
    screen.settledPicture();
    screen.click (editor1280::fxSelector.x, editor1280::fxSelector.y);
    ASSERT_NE (screen.waitForWindowTitled ("menu", 60000), 0u) << "the FX list did not open";
    keepForInspection (screen.picture(), "pad-editor-fx-menu");
    screen.xdotool ("key Down Down Return"); // past NONE, the one file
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
    const auto typed = typeGeneratorIntoEmptyPad (screen, shader, 5);
    ASSERT_TRUE (typed.empty()) << typed;

    screen.click (pad.x, pad.y);
    screen.click (editor1280::videoTab.x, editor1280::videoTab.y);
    const auto controlsNamed = [] (const juce::Image& p) {
        return textPixels (p, editor1280::generatorName (1)) > 20 && textPixels (p, editor1280::generatorName (2)) > 20; };
    const auto named = screen.waitForPicture (controlsNamed, 120000);
    keepForInspection (named, "pad-editor-generator");
    ASSERT_TRUE (controlsNamed (named)) << "the generator's controls are not shown";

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
    const auto typed = typeGeneratorIntoEmptyPad (screen, shader, 5);
    ASSERT_TRUE (typed.empty()) << typed;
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

    const juce::Point<int> reactToInput { 272, 701 };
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
