// The built-in skin as the performer meets it: the real program on the test's display, with an
// empty home folder and a JACK server of its own, driven by real pointer events and pictured after
// each step. The pictures are compared with the references stored beside this file; those are
// also the screenshots that show the interface without building it (SkinProgram.h says how to
// store them anew).
#include "tests/program/skin/SkinProgram.h"

using namespace skin_program;

TEST (SkinScreen, APerformerWorksTheGridToolbarMixerAndPanesAt1280x800)
{
    ProgramScreen screen (1280, 800);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";

    // The first start shows the session's grid: 64 empty pads, in the skin's look.
    const auto first = screen.settledPicture();
    EXPECT_GT (countPixels (first, at1280::grid, emptyPadFace), 64 * 1000) << "no grid of empty pads";
    expectLooksLikeReference (first, "main-1280x800");

    // An empty pad has nothing to play: pressing it changes nothing (but for a few edge pixels of
    // rounded corners, which a repaint may blend a shade differently).
    screen.click (at1280::firstPadX, at1280::firstPadY);
    EXPECT_LE (differingPixels (screen.settledPicture(), first, 0), 8);

    // The tempo's + nudges the clock, and the clock's new tempo comes back to the toolbar.
    screen.click (at1280::tempoUpX, at1280::tempoUpY);
    const auto faster = screen.settledPicture();
    EXPECT_GT (differingPixels (faster.getClippedImage (at1280::tempoText), first.getClippedImage (at1280::tempoText)), 20)
        << "the tempo did not change";
    expectLooksLikeReference (faster, "tempo-nudged-1280x800");

    // Muting the first column lights its button from the column's state.
    EXPECT_EQ (countPixels (faster, at1280::firstMute, mutedButton), 0);
    screen.click (at1280::firstMuteX, at1280::firstMuteY);
    const auto muted = screen.settledPicture();
    EXPECT_GT (countPixels (muted, at1280::firstMute, mutedButton), 200) << "the column's mute did not come back";
    expectLooksLikeReference (muted, "column-muted-1280x800");

    // A right click on a pad opens its editor on the quick tab.
    EXPECT_EQ (countPixels (muted, at1280::quickTab, chosenTab), 0);
    screen.click (at1280::firstPadX, at1280::firstPadY, 3);
    const auto editing = screen.settledPicture();
    EXPECT_GT (countPixels (editing, at1280::quickTab, chosenTab), 1000) << "no pad editor on its quick tab";
    expectLooksLikeReference (editing, "pad-editor-1280x800");

    // The drawer opens the collection, and the grid makes room for it.
    screen.click (at1280::collectionX, at1280::collectionY);
    expectLooksLikeReference (screen.settledPicture(), "collection-1280x800");

    // The toolbar's VIDEO opens, in the collection's place, the pane where the renderer's preview
    // shows (black while nothing plays), and closes it again.
    screen.click (at1280::videoX, at1280::videoY);
    const auto video = screen.settledPicture();
    EXPECT_GT (countPixels (video, at1280::videoPreview, juce::Colours::black), 20000) << "no preview in the video pane";
    expectLooksLikeReference (video, "video-pane-1280x800");
    screen.click (at1280::videoX, at1280::videoY);
    EXPECT_EQ (countPixels (screen.settledPicture(), at1280::videoPreview, juce::Colours::black), 0) << "VIDEO did not close its pane";

    // With the pad's editor closed, the mixer has its whole width again.
    screen.click (at1280::editorCloseX, at1280::editorCloseY);
    const auto closed = screen.settledPicture();

    // A column's treble knob, dragged up, boosts its EQ: the arc lights from the knob's centre.
    EXPECT_EQ (countPixels (closed, at1280::trebleKnobArea (0), chosenTab), 0);
    screen.drag (at1280::trebleKnob (0), at1280::trebleKnob (0).translated (0, -60));
    const auto boosted = screen.settledPicture();
    EXPECT_GT (countPixels (boosted, at1280::trebleKnobArea (0), chosenTab), 8) << "the knob shows no boost";
    expectLooksLikeReference (boosted, "eq-boosted-1280x800");

    // MIDI Learn lays the learning layer over the whole skin, and takes it away again.
    screen.click (at1280::learnX, at1280::learnY);
    const auto learning = screen.settledPicture();
    EXPECT_GT (differingPixels (learning.getClippedImage (at1280::grid), boosted.getClippedImage (at1280::grid)), 50000)
        << "no learning layer over the grid";
    expectLooksLikeReference (learning, "learn-layer-1280x800");
    screen.click (at1280::learnX, at1280::learnY);
    // Rounded corners that the layer's removal paints again come out a shade different: a few
    // dozen single pixels, where a layer left in place would differ everywhere.
    const auto learnt = screen.settledPicture();
    EXPECT_LT (differingPixels (learnt.getClippedImage (at1280::grid), boosted.getClippedImage (at1280::grid), 0), 200)
        << "the learning layer stayed";

    // A column's FX button opens the FX pane on that column's place.
    screen.click (at1280::fxButton (2).x, at1280::fxButton (2).y);
    const auto fx = screen.settledPicture();
    EXPECT_GT (countLightPixels (fx, at1280::fxTitle), 20) << "no FX pane";
    expectLooksLikeReference (fx, "fx-pane-1280x800");
}

TEST (SkinScreen, TheWholeInterfaceShowsAt1920x1080)
{
    ProgramScreen screen (1920, 1080);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";

    const auto picture = screen.settledPicture();
    EXPECT_GT (countPixels (picture, { 150, 70, 1760, 820 }, emptyPadFace), 64 * 2000) << "no grid of empty pads";
    expectLooksLikeReference (picture, "main-1920x1080");
}

// What a performer sees on a first start: the default packs installed and the Default pack on
// the grid, each column in its colour.
TEST (SkinScreen, TheFirstStartShowsTheDefaultPackAt1920x1080)
{
    ProgramScreen screen (1920, 1080, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";

    // The kick's face, top left of the grid, once the pack has loaded: no longer an empty pad's.
    const auto firstPad = [] (const juce::Image& p) { return countPixels (p, { 170, 130, 100, 40 }, emptyPadFace) == 0 && p.getWidth() == 1920; };
    ASSERT_TRUE (firstPad (screen.waitForPicture (firstPad, packsInstalledWithinMs))) << "the Default pack never showed";
    expectLooksLikeReference (screen.settledPicture(), "main-packs-1920x1080");
}
