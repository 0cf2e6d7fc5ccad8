// Learning on the running program as a performer does it: MIDI Learn switched on in the drawer, the
// pointer rested on a control of the skin, and a note played on a controller that reaches the
// program through JACK, or a key pressed on the computer keyboard.
#include "tests/midi/JackMidiPeer.h"
#include "tests/program/skin/SkinProgram.h"
#include "tests/program/skin/SkinSound.h"

namespace skin_learning_test
{

using namespace skin_program;
using namespace skin_sound;

/** The kick, the Default pack's first pad: the label that names it, and its face under the label
    where the progress line shows. */
const auto kick = at1280::pad (0, 0);
const juce::Point<int> kickName { kick.x - 44, kick.y - 12 };
const juce::Rectangle<int> kickFace (kick.x - 40, kick.y - 20, 80, 40), kickFaceBelowName (kick.x - 60, kick.y + 2, 120, 20);
/** The drawer's Collection entry, which learning never offers: the layer darkens it further while
    a target shows. */
const juce::Rectangle<int> collectionEntry (12, at1280::collectionY - 14, 110, 28);
/** Beside the kick, the third line of the layer's text: what the run has learnt. */
const juce::Rectangle<int> kickStatus (kick.x + 72, kick.y + 16, 260, 16);
/** The toolbar's +, which nudges the tempo up. */
const juce::Point<int> tempoUp { at1280::tempoUpX, at1280::tempoUpY };

/** Moves the pointer there and leaves it: the layer learns what the pointer rests on. */
void restPointerOn (ProgramScreen& screen, juce::Point<int> at)
{
    screen.xdotool ("mousemove --sync " + juce::String (at.x) + " " + juce::String (at.y));
}

/** A click on the drawer's MIDI Learn with the pointer left on it, as a performer's hand leaves it. */
void clickLearnAndStay (ProgramScreen& screen)
{
    screen.xdotool ("mousemove --sync " + juce::String (at1280::learnX) + " " + juce::String (at1280::learnY) + " click 1");
}

/** Waits until the condition holds, a minute at most. */
template <typename Condition>
bool becomes (Condition&& condition)
{
    for (const auto end = juce::Time::getMillisecondCounter() + 60000; ! condition(); juce::Thread::sleep (50))
        if (juce::Time::getMillisecondCounter() > end)
            return false;
    return true;
}

/** A press and release of the controller's pad that sends note 100. */
void playNote (midi_test::JackMidiPeer& controller)
{
    controller.send (juce::MidiMessage::noteOn (1, 100, (std::uint8_t) 100));
    controller.send (juce::MidiMessage::noteOff (1, 100));
}

/** The first frame from `from` on that starts `length` frames of silence, or -1. */
int firstSilence (const std::vector<float>& samples, int from, int length)
{
    for (auto start = from; start + length <= (int) samples.size();)
    {
        const auto louder = firstLouder (samples, start, silence);
        if (louder < 0 || louder >= start + length)
            return start;
        start = louder + 1;
    }
    return -1;
}

bool differsIn (const juce::Image& picture, const juce::Image& before, juce::Rectangle<int> area, int pixels = 100)
{
    return picture.isValid() && differingPixels (picture.getClippedImage (area), before.getClippedImage (area)) > pixels;
}

} // namespace skin_learning_test

using namespace skin_learning_test;

// With a controller on JACK beside the computer keyboard, MIDI Learn asks which one to learn on;
// the pointer rested on the kick's name learns the kick's pad from its whole face, the note played
// then is told as learnt, the learn switch takes the performer out while the run goes on, and the
// note plays the kick from then on.
TEST (SkinLearning, ANoteLearntOnAPadsFaceThroughJackPlaysThePad)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    midi_test::JackMidiPeer controller { screen.getJack().getName(), "controller" };
    ASSERT_TRUE (controller.isOpen());

    const auto loaded = [&] (const juce::Image& p) {
        return p.isValid() && countPixels (p, kickFace, emptyPadFace) < 100 && countPixels (p, kickFace, juce::Colours::black) < 100; };
    ASSERT_TRUE (loaded (screen.waitForPicture (loaded, packsInstalledWithinMs))) << "the Default pack never showed";
    const auto resting = screen.settledPicture();
    ASSERT_TRUE (resting.isValid());
    HeardProgram program (screen, 300);
    ASSERT_TRUE (program.isListening()) << "the program has no JACK output";
    ASSERT_TRUE (becomes ([&] { return controller.isOutputConnected(); })) << "the program never opened the controller";

    // Two devices to learn on: the menu names them, the keyboard first.
    clickLearnAndStay (screen);
    const auto menu = screen.waitForWindowTitled ("menu");
    ASSERT_NE (menu, 0u) << "no menu of the devices to learn on";
    ASSERT_TRUE (screen.settledPictureOf (menu).isValid());
    screen.xdotool ("search --onlyvisible --name '^menu$' mousemove --sync --window %1 70 34 click 1");
    const auto layerShown = [&] (const juce::Image& p) { return differsIn (p, resting, at1280::grid, 50000); };
    const auto layer = screen.waitForPicture (layerShown);
    keepForInspection (layer, "learning-layer");
    ASSERT_TRUE (layerShown (layer)) << "the learning layer never showed";

    // Resting on the pad's name: the pad is the target, its whole face clear of the dimming.
    restPointerOn (screen, kickName);
    const auto targetShown = [&] (const juce::Image& p) { return differsIn (p, layer, collectionEntry, 1000); };
    const auto target = screen.waitForPicture (targetShown);
    keepForInspection (target, "learning-the-kick");
    ASSERT_TRUE (targetShown (target)) << "resting on the kick's name showed no target";
    EXPECT_FALSE (differsIn (target, layer, kickFaceBelowName, 20)) << "only the kick's name is the target, not its pad";

    // The note learnt drives the pad while the run goes on: the kick starts.
    playNote (controller);
    const auto learnt = screen.waitForPicture ([&] (const juce::Image& p) { return differsIn (p, target, kickStatus, 30); });
    keepForInspection (learnt, "kick-learnt");
    ASSERT_TRUE (differsIn (learnt, target, kickStatus, 30)) << "the layer never told that the note was learnt";
    const auto kickPlays = [] (const juce::Image& p) { return countLightPixels (p, at1280::progressLine (kick)) > 20; };
    ASSERT_TRUE (kickPlays (screen.waitForPicture (kickPlays))) << "the note did not start the kick while it was learnt";

    // Straight to the switch and clicked, while the run still holds the layer.
    screen.click (at1280::learnX, at1280::learnY);
    // The kick plays in the first column: the grid beside it is compared.
    const auto gridBesideKick = at1280::grid.withTrimmedLeft (145);
    const auto layerGone = [&] (const juce::Image& p) { return p.isValid() && ! differsIn (p, resting, gridBesideKick, 2000); };
    const auto after = screen.waitForPicture (layerGone);
    keepForInspection (after, "learning-left");
    ASSERT_TRUE (layerGone (after)) << "the learn switch did not take the layer away";

    // The note stops the kick (silent for two of its beats), and starts it again.
    const auto stopSent = program.now();
    playNote (controller);
    const auto silentFrom = program.waitForSound ([&] (const std::vector<float>& s) { return firstSilence (s, stopSent, 2 * beatFrames); });
    ASSERT_GE (silentFrom, 0) << "the learnt note did not stop the kick";

    const auto startSent = program.now();
    playNote (controller);
    EXPECT_GE (program.waitForSound ([&] (const std::vector<float>& s) { return firstLouder (s, startSent, heard); }), 0)
        << "the learnt note does not play the kick";
}

// Resting on the learn switch never makes it the target, even when the run before was for another
// control: a key pressed there is not learnt for it. The key learnt on + nudges the tempo once
// learning is left.
TEST (SkinLearning, TheLearnSwitchIsNeverLearntAndAKeyLearntOnPlusNudgesTheTempo)
{
    ProgramScreen screen (1280, 800);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    const auto resting = screen.settledPicture();
    ASSERT_TRUE (resting.isValid());

    // Only the keyboard to learn on: no menu.
    clickLearnAndStay (screen);
    const auto layerShown = [&] (const juce::Image& p) { return differsIn (p, resting, at1280::grid, 50000); };
    const auto layer = screen.waitForPicture (layerShown);
    ASSERT_TRUE (layerShown (layer)) << "the learning layer never showed";

    const auto targetShown = [&] (const juce::Image& p) { return differsIn (p, layer, collectionEntry, 1000); };
    const auto noTarget = [&] (const juce::Image& p) { return p.isValid() && ! differsIn (p, layer, collectionEntry, 200); };
    restPointerOn (screen, tempoUp);
    ASSERT_TRUE (targetShown (screen.waitForPicture (targetShown))) << "resting on + showed no target";
    restPointerOn (screen, { at1280::learnX, at1280::learnY });
    const auto onSwitch = screen.waitForPicture (noTarget);
    keepForInspection (onSwitch, "resting-on-the-learn-switch");
    ASSERT_TRUE (noTarget (onSwitch)) << "resting on the learn switch made it a target";
    screen.xdotool ("key F7");

    restPointerOn (screen, tempoUp);
    const auto plusTarget = screen.waitForPicture (targetShown);
    ASSERT_TRUE (targetShown (plusTarget));
    keepForInspection (plusTarget, "learning-plus");
    screen.xdotool ("key F7");
    const juce::Rectangle<int> plusStatus (at1280::tempoUpX + 20, at1280::tempoUpY + 30, 260, 24);
    const auto learnt = screen.waitForPicture ([&] (const juce::Image& p) { return differsIn (p, plusTarget, plusStatus, 30); });
    keepForInspection (learnt, "plus-learnt");
    ASSERT_TRUE (differsIn (learnt, plusTarget, plusStatus, 30)) << "the layer never told that F7 was learnt";

    screen.click (at1280::learnX, at1280::learnY);
    const auto layerGone = [&] (const juce::Image& p) { return p.isValid() && ! differsIn (p, resting, at1280::grid, 2000); };
    const auto left = screen.waitForPicture (layerGone);
    ASSERT_TRUE (layerGone (left)) << "the learn switch did not take the layer away";

    screen.xdotool ("key F7");
    const auto nudged = screen.waitForPicture ([&] (const juce::Image& p) { return differsIn (p, left, at1280::tempoText, 20); });
    keepForInspection (nudged, "tempo-nudged-by-f7");
    EXPECT_TRUE (differsIn (nudged, left, at1280::tempoText, 20)) << "F7 does not nudge the tempo";
    EXPECT_TRUE (layerGone (screen.settledPicture())) << "F7 switched learning on again";
}

// The drawer's MIDI opens the Preferences on their MIDI page, where Settings opens them on the
// General page.
TEST (SkinLearning, TheDrawersMidiOpensTheMidiPageOfThePreferences)
{
    ProgramScreen screen (1280, 800);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (screen.settledPicture().isValid());
    const juce::Point<int> drawerMidi { 80, at1280::menuBar + 174 }, drawerSettings { 80, at1280::menuBar + 262 };
    /** The buttons of the General and Midi pages, at the top of the window: the chosen one is lit. */
    const juce::Rectangle<int> generalButton (6, 32, 58, 58), midiButton (316, 32, 58, 58);
    const auto openedBy = [&] (juce::Point<int> entry) {
        screen.click (entry.x, entry.y);
        const auto window = screen.waitForWindowTitled ("Calderwave Preferences");
        const auto shown = window != 0 ? screen.settledPictureOf (window) : juce::Image();
        if (window != 0)
            requestClose (screen.getDisplay(), window);
        EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Calderwave Preferences"));
        return shown;
    };

    const auto general = openedBy (drawerSettings);
    ASSERT_TRUE (general.isValid()) << "Settings did not open the Preferences";
    const auto midi = openedBy (drawerMidi);
    ASSERT_TRUE (midi.isValid()) << "MIDI did not open the Preferences";
    keepForInspection (midi, "preferences-from-the-drawers-midi");
    EXPECT_TRUE (differsIn (midi, general, midiButton, 200)) << "the Midi page is not the chosen one";
    EXPECT_TRUE (differsIn (midi, general, generalButton, 200)) << "the General page is still the chosen one";
}
