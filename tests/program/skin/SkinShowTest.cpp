// What a whole show needs of the built-in skin besides the pads, played by real pointer and key
// events on the real program and heard through its JACK output: stopping everything (again and
// again, and at once from the keyboard), the master's level and mute, a column's EQ, the quantise
// of the pack and of a pad, the metronome, the tempo typed and held, a tapped and a typed tempo
// followed by the pads, and another pack loaded from the library and back.
#include "tests/program/skin/HeardBeats.h"
#include "tests/program/skin/HeardLoop.h"
#include "tests/program/skin/SkinProgram.h"
#include "tests/program/skin/SkinSound.h"
#include "tests/support/Sanitizers.h"

#include "engine/tempo/BeatClock.h"

#include <functional>
#include <optional>
#include <sstream>
#include <utility>

namespace skin_show_test
{

using namespace skin_program;
using namespace skin_sound;

/** Where the show's controls are in the 1280 x 800 window. */
namespace show1280
{
const juce::Point<int> menu { at1280::menuX, at1280::menuY }, stopAllItem { 1300, 125 };
/** The master strip at the foot of the drawer: the volume's thumb at its start-up level, a low
    level near the foot of its track, and the mute button. */
const juce::Point<int> masterThumb { 20, 712 }, masterLow { 20, 765 }, masterMute { 74, 687 };
/** The master strip's meters: left and right beside the fader, the input's under "IN". */
const juce::Rectangle<int> masterLeftMeter (34, 680, 6, 110), masterRightMeter (44, 680, 6, 110), inputMeter (70, 722, 10, 65);
/** The colour of a meter's low range. */
const juce::Colour meterGreen (0xff4fb286);
/** A column's meter in its mixer strip, beside its volume fader. */
inline juce::Rectangle<int> columnMeter (int column) { return { 179 + 141 * column, 652, 10, 144 }; }
const juce::Point<int> tempoField { 290, 52 }, tempoUp { 400, 52 }, tempoDown { 236, 52 }, metronome { 735, 51 };
/** The toolbar's quantise selector, and the item of its list at an index (Off, 1/8 ... 32 beats). */
const juce::Point<int> quantiseSelector { 665, 52 };
inline juce::Point<int> quantiseItem (int index) { return { 670, 76 + 24 * index }; }
/** The pad editor beside the grid: its Advanced tab, the tab's Quantise selector and the item of its
    list at an index (As the pack, Off, 1/8 ... 32 beats); the kick's and the bass's pads in the grid
    the editor narrows. */
const juce::Point<int> advancedTab { 1164, 271 }, padQuantiseSelector { 1130, 430 }, kickBesideEditor { 193, 154 },
    bassBesideEditor { 296, 154 };
inline juce::Point<int> padQuantiseItem (int index) { return { 1060, 458 + 24 * index }; }
/** The collection pane: a pack of the library's list, opened by a click, and the button that
    plays the pack opened; the arrow back to the list of packs. */
const juce::Point<int> defaultPackRow { 200, 376 }, visualsPackRow { 200, 404 }, playChosenPack { 270, 210 }, backToPacks { 160, 319 };
/** The first pad of the fourth column while the collection pane is open: the Default pack fills
    it, the Visuals pack leaves it empty. */
const juce::Rectangle<int> fourthColumnPad (753, 134, 80, 40);
} // namespace show1280

/** The Default pack's kick: a loop of one beat. */
const auto kick = at1280::pad (0, 0);

/** The program with the default packs installed and the Default pack's pads shown. */
struct ShowWithDefaultPack
{
    ShowWithDefaultPack()
    {
        if (! screen.isShown())
            return;
        // A window not painted yet is black: the kick's face shows its own colour once loaded.
        const auto face = juce::Rectangle<int> (kick.x - 40, kick.y - 20, 80, 40);
        const auto showsKick = [face] (const juce::Image& p) {
            return p.isValid() && countPixels (p, face, emptyPadFace) < 100 && countPixels (p, face, juce::Colours::black) < 100;
        };
        ready = showsKick (screen.waitForPicture (showsKick, packsInstalledWithinMs)) && screen.settledPicture().isValid();
    }

    /** Clicks the point and waits until the window has changed and settled again: the library's
        lists slide into place. */
    void clickAndSettle (juce::Point<int> point)
    {
        const auto before = screen.settledPicture();
        screen.click (point.x, point.y);
        screen.waitForPicture ([&] (const juce::Image& p) { return differingPixels (p, before) > 50; }, 20000);
        screen.settledPicture();
    }

    /** Plays the kick, at its pad's place in the grid, and waits until it is heard; the frame it
        was first heard at, or -1. */
    int playKick (HeardProgram& program, juce::Point<int> at = kick)
    {
        const auto click = program.clickAt (at);
        return program.waitFor (click + 4 * beatFrames) ? firstLouder (program.samples(), click, heard) : -1;
    }

    /** Waits until a whole beat repeats the kick's loop, up to the frame; false when none did. */
    bool waitUntilOnlyTheKickPlays (HeardProgram& program, int until)
    {
        for (auto from = program.now(); from < until; from = program.now())
        {
            if (! program.waitFor (from + 2 * beatFrames))
                return false;
            // A stretch the program played silent repeats too: the kick must be heard in the beat.
            if (const auto heardNow = program.samples();
                firstChangeOfLoop (heardNow, from + beatFrames, beatFrames, heard) == -1 && firstLouder (heardNow, from + beatFrames, heard) >= 0)
                return true;
        }
        return false;
    }

    /** Types the text into the toolbar's tempo field in place of all it shows, without Return.
        The text is chosen from its end back to its start by keys: a triple click that a loaded
        machine delivers too slowly counts as fewer clicks and can leave part of it, and the text
        typed then goes in among the digits ("9fast0.00" is read as 9). */
    void typeTempo (const juce::String& text)
    {
        screen.xdotool ("mousemove --sync " + coordinates (show1280::tempoField) + " click 1 key --delay 60 End shift+Home type --delay 60 " + text);
    }

    /** Plays the kick, presses Escape, and tells whether nothing is heard a beat later. */
    bool escapeStopsTheKick (HeardProgram& program) { return playKick (program) >= 0 && escapeStopsWhatPlays (program); }

    /** Presses Escape, and tells whether nothing is heard a beat after the program took it: a
        loaded machine may hand the key over a second or more after it was sent. */
    bool escapeStopsWhatPlays (HeardProgram& program)
    {
        screen.xdotool ("key Escape");
        screen.waitUntilInputTaken();
        const auto escape = program.now();
        return program.waitFor (escape + 4 * beatFrames) && firstLouder (program.samples(), escape + 2 * beatFrames, silence) == -1;
    }

    ProgramScreen screen { 1280, 800, HomeWithWindowSize::Packs::installedAtStart };
    bool ready = false;
};

/** The kick's beat in frames over the beats heard from a frame on, waited for: the slope of the
    line that fits their hits best. Each hit is heard on one of its sweep's first half-cycles (up
    to 6 ms apart), which the fit over twelve beats brings to a fraction of a millisecond. -1 when
    they were never heard. */
constexpr int beatsMeasured = 12;
double kickBeatHeardFrom (HeardProgram& program, int from, double expectedBeat)
{
    if (! program.waitFor (from + (int) ((beatsMeasured + 2) * expectedBeat)))
        return -1.0;
    const auto hits = kickHits (program.samples(), from, from + (int) ((beatsMeasured + 0.5) * expectedBeat));
    const auto n = (double) hits.size();
    if (hits.size() < (size_t) beatsMeasured / 2)
        return -1.0;
    double meanIndex = (n - 1.0) / 2.0, meanHit = 0.0;
    for (const auto hit : hits)
        meanHit += hit / n;
    double covariance = 0.0, variance = 0.0;
    for (size_t i = 0; i < hits.size(); ++i)
    {
        covariance += ((double) i - meanIndex) * (hits[i] - meanHit);
        variance += ((double) i - meanIndex) * ((double) i - meanIndex);
    }
    return covariance / variance;
}

inline double bpmOfBeat (double beat) { return 60.0 * sampleRate / beat; }

/** A hold that moves the tempo: what is held, the input events that press and release it, how
    long it is held, when its first repeat comes, and which way it moves the tempo. */
struct TempoHold
{
    juce::String name, press, release;
    int seconds, firstRepeatMs;
    double direction;

    /** What the hold moves the tempo by at its steady rate: a tenth of a beat a minute for the
        press, and again every 120 ms once the first repeat has come. Five seconds of a toolbar
        button give 1 + 4600 / 120 steps, 3.9 BPM (a key's, from its later first repeat, 3.8). A loaded program may make fewer
        (the toolkit makes up for a late repeat only in part), but far more than a click's one; or
        a few more, when a repeat due before a release that came late is made first. A rate that
        grows while the button is held (the toolkit's own, unless the skin holds its repeats at
        their interval) speeds up over four seconds until it repeats every millisecond: held five
        seconds, it moves the tempo by tens of BPM. Held two seconds, it would still stay near the
        steady change: each hold lasts five. */
    double steadyChange() const { return 0.1 * (1 + (seconds * 1000 - firstRepeatMs) / 120); }
};

/** A toolbar button held with the pointer: its first repeat comes 400 ms after the press. */
TempoHold heldButton (const juce::String& name, juce::Point<int> at, int seconds, double direction)
{
    return { name, "mousemove --sync " + coordinates (at) + " mousedown 1", "mouseup 1", seconds, 400, direction };
}

/** A key of the keyboard mapping held down: its first repeat comes 500 ms after the press. */
TempoHold heldKey (const juce::String& key, int seconds, double direction)
{
    return { "key-" + key, "keydown " + key, "keyup " + key, seconds, 500, direction };
}

/** Holds for its seconds while the kick plays, waits until the tempo shown has moved, and answers
    the kick's beat heard then, in frames (about `beat`); -1 when it was not heard. */
double kickBeatAfterHolding (ShowWithDefaultPack& show, HeardProgram& program, const TempoHold& hold, double beat)
{
    const auto before = show.screen.picture();
    show.screen.xdotool (hold.press + " sleep " + juce::String (hold.seconds) + " " + hold.release);
    show.screen.restPointer();
    // The kick's meters move: the window never settles while it plays, the tempo's text is waited for.
    const auto tempoMoved = [&] (const juce::Image& p) {
        return p.isValid() && differingPixels (p.getClippedImage (at1280::tempoText), before.getClippedImage (at1280::tempoText)) > 20; };
    const auto held = show.screen.waitForPicture (tempoMoved);
    keepForInspection (held, "tempo-held-" + hold.name);
    EXPECT_TRUE (tempoMoved (held)) << "the hold did not move the tempo shown";
    // The stretcher smears the first beat or two at a new tempo.
    return kickBeatHeardFrom (program, program.now() + 2 * (int) beat, beat);
}

/** A selector of quantise values: where it is, and where its list shows the item of an index. */
struct QuantiseSelector
{
    juce::Point<int> at;
    juce::Point<int> (*itemAt) (int index);
};

/** An item of a quantise selector and the length it sets, in beats (0 for Off). */
struct QuantiseItem
{
    int index;
    double beats;
};

// The kick, played first, starts the clock, which keeps running while pads stop and start; the bass
// (a sound without gaps, so heard from its first frame) clicked between two marks joins on the next
// mark of the quantise's grid, no later than one length after the program took the click; with Off
// it starts at once. The kick starts in the clock's first block, so the grid is the kick's as heard:
// from where its loop starts, moved with it. The bass is found where the kick's loop stops
// explaining the sound and does not come back.
// On a loaded machine the program plays a block silent now and then, when its columns are not
// rendered by the block's deadline: it renders the block unheard later, and the kick plays on where
// it was; a dropout it cannot pay back, or a cycle of the server it misses, moves everything heard
// after it later by whole blocks, the kick and its grid alike. The kick's own first block may be
// one played silent: its first sound then comes mid-wave, after its start. Where a start lands to
// the sample is DefaultPackQuantise's to check, offline.
//
// A sound heard from a fixed moment (the metronome's ticks) moves by up to a block where the
// program misses a cycle of the server or plays a block silent; under AddressSanitizer by two.
constexpr int missedCycles = test_support::underAddressSanitizer ? 2 : 1;

/** Whether the pad at the point blinks, as a pad queued for its grid point does (its border in the
    queued colour and the plain one, turn about every 300 ms): a pad at rest or playing stays as it is. */
bool padBlinks (ProgramScreen& screen, juce::Point<int> at)
{
    // The pad's borders, which the blink colours, and no neighbour's: the editor narrows the grid.
    const juce::Rectangle<int> pad (at.x - 45, at.y - 30, 90, 60);
    const auto first = screen.picture();
    const auto changed = [&] (const juce::Image& p) { return changedIn (p, first, pad); };
    return first.isValid() && changed (screen.waitForPicture (changed, 20000));
}

/** Why the bass was not found in the sound after its click, as a failure tells it: whether the
    sound after the click changes from one beat to the next (the kick alone repeats its beat, the
    bass's four-beat loop does not), whether the bass's face shows a progress line (the program
    has the pad playing) and, when it does not, whether the pad blinks (the program took the press
    and waits for a grid point): a pad that neither plays nor blinks never had the press. The
    window, the sound and the program's output are kept under the name when
    CALDERWAVE_SKIN_PICTURES names a folder. */
std::string whyTheBassWasNotFound (ShowWithDefaultPack& show, const HeardProgram& program, juce::Point<int> bass, int clickSent,
                                   int item)
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const auto name = juce::String (test->test_suite_name()) + "." + test->name() + "-bass-not-found-item-" + juce::String (item);
    const auto shown = show.screen.picture();
    const auto heardNow = program.samples();
    keepForInspection (shown, name);
    keepSoundForInspection (heardNow, name);
    if (const auto folder = inspectionFolder())
        folder->getChildFile (name + ".log").replaceWithText (show.screen.getOutput());

    const auto from = juce::jmax (beatFrames, clickSent);
    auto changed = 0;
    for (auto i = from; i < (int) heardNow.size(); ++i)
        changed += std::abs (heardNow[(size_t) i] - heardNow[(size_t) (i - beatFrames)]) > heard ? 1 : 0;
    const auto changedShare = (double) changed / juce::jmax (1, (int) heardNow.size() - from);
    const auto playingShown = countLightPixels (shown, at1280::progressLine (bass)) > 20;
    const auto queuedShown = ! playingShown && padBlinks (show.screen, bass);

    std::ostringstream why;
    why << (changedShare > 0.1 ? "the bass sounds in the capture, but the finder took no start for it"
            : playingShown     ? "the program shows the bass playing, but it is not heard"
            : queuedShown      ? "the program took the press: the bass blinks, waiting for a grid point that never came"
                               : "the program never had the bass playing: its press was lost or not taken")
        << " (" << juce::roundToInt (100.0 * changedShare) << "% of the " << (heardNow.size() - (size_t) from)
        << " frames after the click change from the beat before; the face " << (playingShown ? "shows" : "shows no")
        << " progress line)";
    return why.str();
}

/** When the bass is pressed after its quantise is chosen: once the menu has gone from the screen,
    or in the same burst of input as the choice, as a quick hand does. */
enum class BassPress { onceTheMenuHasGone, withTheChoice };

/** Chooses the item of the selector's open list and presses the bass at the point; the click as the
    server's frames saw it, none when the list never opened or never closed. */
std::optional<HeardProgram::Click> chooseAndPressTheBass (ShowWithDefaultPack& show, HeardProgram& program, juce::Point<int> item,
                                                          juce::Point<int> bass, BassPress press)
{
    if (press == BassPress::onceTheMenuHasGone)
        return show.screen.chooseFromMenu (item) ? std::optional (program.clickTakenAt (bass)) : std::nullopt;

    if (! show.screen.waitForSettledMenu())
        return std::nullopt;
    const auto sent = program.now();
    if (! show.screen.clickMenuItemThenPoint (item, bass))
        return std::nullopt;
    return HeardProgram::Click { sent, program.now() };
}

/** Picks each item of the selector in turn and presses the bass at the point: it is heard starting
    on that item's grid, then stopped by a second click. The kick plays from the clock's start. */
void expectTheBassStartsOnEachQuantise (ShowWithDefaultPack& show, HeardProgram& program, const QuantiseSelector& selector,
                                        juce::Point<int> bass, std::initializer_list<QuantiseItem> items,
                                        BassPress press = BassPress::onceTheMenuHasGone)
{
    const auto block = show.screen.getJack().getBlockSize();
    // Before the kick the program plays silence, and the kick alone repeats to the float's rounding.
    constexpr float firstSound = 1.0e-6f;
    const auto kickOrigin = kickOriginFrom (program.samples(), firstLouder (program.samples(), 0, firstSound));
    ASSERT_GE (kickOrigin, 0) << "the kick's hit was never heard rising";
    ASSERT_TRUE (program.waitFor (kickOrigin + 8 * beatFrames));
    const auto kickLoop = HeardLoop::find (program.samples(), kickOrigin, beatFrames, block, firstSound);
    ASSERT_TRUE (kickLoop.has_value()) << "the kick alone never repeated a beat";
    auto kickMove = 0;

    for (const auto& item : items)
    {
        SCOPED_TRACE ("quantise " + juce::String (item.beats).toStdString() + " beats, item " + std::to_string (item.index));
        show.screen.click (selector.at.x, selector.at.y);
        const auto pressed = chooseAndPressTheBass (show, program, selector.itemAt (item.index), bass, press);
        ASSERT_TRUE (pressed.has_value()) << "the quantise list never opened or never closed";
        const auto bassClick = *pressed;
        const auto period = juce::jmax (1, (int) (item.beats * beatFrames));
        // The sound is waited for as far as the latest start the checks below take, and the sound
        // after it that tells a join (a quantise of 32 beats waits up to 16 seconds of it); a start
        // later still is waited for as well, so that the checks below tell how late it came.
        ASSERT_TRUE (program.waitFor (bassClick.taken + period + 4 * beatFrames + joinHeardFor)) << "the server stopped";
        std::optional<Join> found;
        program.waitForSound ([&] (const std::vector<float>& samples) {
            found = kickLoop->joinAfter (samples, bassClick.sent - beatFrames / 8, kickMove);
            return found.has_value() ? found->frame : -1;
        }, 120000);
        ASSERT_TRUE (found.has_value()) << "the bass was never heard: "
                                        << whyTheBassWasNotFound (show, program, bass, bassClick.sent, item.index);
        const auto join = *found;
        // Where to look in the sound kept when a check below fails.
        SCOPED_TRACE ("the bass joined at frame " + std::to_string (join.frame) + ", the kick's loop moved " + std::to_string (join.move)
                      + " frames; clicked at frame " + std::to_string (bassClick.sent) + ", taken at " + std::to_string (bassClick.taken));
        EXPECT_GE (join.frame, bassClick.sent - onsetTolerance) << "something joined the kick before the bass was clicked";
        // A start may come later than the click was taken by the blocks the loop moved meanwhile.
        const auto wait = join.frame - bassClick.taken - (join.move - kickMove);

        if (item.beats == 0)
            EXPECT_LT (wait, beatFrames / 4) << "without quantise the bass waited";
        else
        {
            // The bass's first sound comes up to a hundred frames after its first sample; a click
            // the program took after the mark (on a loaded machine long after it was sent) may
            // start it up to 10 ms late.
            const auto onGrid = joinOnGrid (join, kickLoop->getOrigin() + join.move, period, bassClick.taken, join.move - kickMove);
            EXPECT_GE (onGrid.offset, -2 * onsetTolerance) << "the bass started " << -onGrid.offset << " frames before the kick's grid";
            EXPECT_LE (onGrid.offset, onGrid.lateAllowed()) << "the bass started " << onGrid.offset << " frames after the kick's grid";
            // The program sees a click at the next block: a mark it just missed sends the bass to the next one.
            EXPECT_LE (wait, period + block + 2 * onsetTolerance) << "the bass waited longer than one length";
        }
        kickMove = join.move;

        // The bass is stopped by a second click, on the same grid; the kick plays on alone.
        const auto stop = program.clickAt (bass);
        ASSERT_TRUE (show.waitUntilOnlyTheKickPlays (program, stop + period + 120 * beatFrames)) << "the bass never stopped";
    }

    if (testing::Test::HasFailure())
        keepSoundForInspection (program.samples(), juce::String (testing::UnitTest::GetInstance()->current_test_info()->name()) + "-sound");
}

} // namespace skin_show_test

using namespace skin_show_test;

// "Stop all pads" from the toolbar's menu stops what plays each time it is picked, on the next
// beat of the pack's quantise; Escape stops everything at once.
TEST (SkinShow, StopAllPadsStopsWhatPlaysEveryTimeAndEscapeStopsAtOnce)
{
    ShowWithDefaultPack show;
    ASSERT_TRUE (show.ready) << "the Default pack's pads never showed";
    HeardProgram program (show.screen);
    ASSERT_TRUE (program.isListening()) << "the program has no JACK output";

    for (int time = 1; time <= 3; ++time)
    {
        ASSERT_GE (show.playKick (program), 0) << "the kick was not heard before stop " << time;
        show.screen.click (show1280::menu.x, show1280::menu.y);
        const auto stop = program.now();
        ASSERT_TRUE (show.screen.chooseFromMenu (show1280::stopAllItem)) << "the menu never opened for stop " << time;
        ASSERT_TRUE (program.waitFor (stop + 8 * beatFrames));
        EXPECT_EQ (firstLouder (program.samples(), stop + 6 * beatFrames, silence), -1) << "stop " << time << " left the kick playing";
    }

    EXPECT_TRUE (show.escapeStopsTheKick (program)) << "Escape left the kick playing";
}

// The master strip: its fader lowers everything heard, its mute silences it and gives it back.
TEST (SkinShow, TheMasterVolumeAndMuteAreHeard)
{
    ShowWithDefaultPack show;
    ASSERT_TRUE (show.ready) << "the Default pack's pads never showed";
    HeardProgram program (show.screen);
    ASSERT_TRUE (program.isListening()) << "the program has no JACK output";

    const auto start = show.playKick (program);
    ASSERT_GE (start, 0) << "the kick was never heard";
    ASSERT_TRUE (program.waitFor (start + 6 * beatFrames));
    const auto full = rms (program.samples(), start + 2 * beatFrames, 4 * beatFrames);

    show.screen.drag (show1280::masterThumb, show1280::masterLow);
    const auto lowered = program.now();
    ASSERT_TRUE (program.waitFor (lowered + 6 * beatFrames));
    const auto low = rms (program.samples(), lowered + 2 * beatFrames, 4 * beatFrames);
    EXPECT_LT (low, full * 0.5) << "the master fader dragged down left the sound at " << low << " of " << full;
    EXPECT_GT (low, 0.0) << "the lowered master is silent";

    show.screen.click (show1280::masterMute.x, show1280::masterMute.y);
    const auto muted = program.now();
    ASSERT_TRUE (program.waitFor (muted + 4 * beatFrames));
    EXPECT_EQ (firstLouder (program.samples(), muted + 2 * beatFrames, silence), -1) << "the muted master is heard";

    show.screen.click (show1280::masterMute.x, show1280::masterMute.y);
    const auto unmuted = program.now();
    ASSERT_TRUE (program.waitFor (unmuted + 4 * beatFrames));
    EXPECT_GE (firstLouder (program.samples(), unmuted, silence), 0) << "the master stays silent once unmuted";
}

namespace skin_show_test
{
/** A band of a column's EQ, heard on a pad of the drums' column whose sound lies in it: the knob
    that turns the band down (pixels below the treble knob: treble 0, mid 26, bass 52), and a knob
    of another band, which leaves the sound. */
struct EqBand
{
    const char* name;
    juce::Point<int> pad;
    int knobBelowTreble, otherKnobBelowTreble;
};

constexpr int trebleKnob = 0, midKnob = 26, bassKnob = 52;
} // namespace skin_show_test

// A column's EQ knobs, turned down, are each heard in their own band: the bass knob takes the
// kick's lows (its sweep of 90 to 40 Hz), the mid knob the clap (noise around 1.5 kHz), the treble
// knob the hat (noise above 7 kHz); the knob of another band leaves each of them.
TEST (SkinShow, EachEqKnobOfAColumnTurnedDownTakesItsBandAndAnotherBandsKnobLeavesIt)
{
    ShowWithDefaultPack show;
    ASSERT_TRUE (show.ready) << "the Default pack's pads never showed";
    HeardProgram program (show.screen);
    ASSERT_TRUE (program.isListening()) << "the program has no JACK output";
    const auto levelFrom = [&] (int from) { return program.waitFor (from + 6 * beatFrames) ? rms (program.samples(), from + 2 * beatFrames, 4 * beatFrames) : 0.0; };
    const auto treble = at1280::trebleKnob (0);
    // Each drag turns a knob a quarter of its range: two take it from its middle to its foot, two
    // back up give it its middle again.
    const auto turn = [&] (int knobBelowTreble, int drags, int pixels) {
        const auto knob = treble.translated (0, knobBelowTreble);
        for (int drag = 0; drag < drags; ++drag)
            show.screen.drag (knob, knob.translated (0, pixels));
    };

    for (const auto& band : { EqBand { "bass", kick, bassKnob, trebleKnob }, EqBand { "mid", at1280::pad (0, 3), midKnob, bassKnob },
                              EqBand { "treble", at1280::pad (0, 2), trebleKnob, bassKnob } })
    {
        SCOPED_TRACE (band.name);
        const auto start = show.playKick (program, band.pad);
        ASSERT_GE (start, 0) << "the pad was never heard";
        const auto full = levelFrom (start);

        turn (band.otherKnobBelowTreble, 2, 60);
        const auto otherCut = levelFrom (program.now());
        EXPECT_GT (otherCut, full * 0.8) << "another band's knob took the sound: " << otherCut << " of " << full;

        turn (band.knobBelowTreble, 2, 60);
        const auto bandCut = levelFrom (program.now());
        EXPECT_LT (bandCut, full * 0.3) << "the band's knob turned down left the sound at " << bandCut << " of " << full;
        EXPECT_GT (bandCut, 0.0) << "the band's knob silenced the column";

        turn (band.otherKnobBelowTreble, 2, -60);
        turn (band.knobBelowTreble, 2, -60);
        ASSERT_TRUE (show.escapeStopsWhatPlays (program)) << "the pad played on after Escape";
    }
}

// The meters follow what is heard: the master's both sides and the kick's column while the kick
// plays, not a silent column; the input meter only once sound reaches the program's input (its own
// output, looped back on the server); and all of them fall once everything stops.
TEST (SkinShow, TheMasterInputAndColumnMetersMoveWithTheSoundAndFallInSilence)
{
    ShowWithDefaultPack show;
    ASSERT_TRUE (show.ready) << "the Default pack's pads never showed";
    HeardProgram program (show.screen);
    ASSERT_TRUE (program.isListening()) << "the program has no JACK output";
    const auto lit = [] (const juce::Image& p, juce::Rectangle<int> meter) { return p.isValid() && countPixels (p, meter, show1280::meterGreen) > 50; };
    const auto kicksColumn = show1280::columnMeter (0), silentColumn = show1280::columnMeter (4);

    ASSERT_GE (show.playKick (program), 0) << "the kick was never heard";
    const auto playing = show.screen.waitForPicture ([&] (const juce::Image& p) {
        return lit (p, show1280::masterLeftMeter) && lit (p, show1280::masterRightMeter) && lit (p, kicksColumn); });
    keepForInspection (playing, "show-master-meters");
    EXPECT_TRUE (lit (playing, show1280::masterLeftMeter)) << "the left meter stays dark while the kick plays";
    EXPECT_TRUE (lit (playing, show1280::masterRightMeter)) << "the right meter stays dark while the kick plays";
    EXPECT_TRUE (lit (playing, kicksColumn)) << "the kick's column meter stays dark while the kick plays";
    EXPECT_FALSE (lit (playing, silentColumn)) << "a silent column's meter moves";
    EXPECT_FALSE (lit (playing, show1280::inputMeter)) << "the input meter moves with nothing at the input";

    const auto loop = "jack_connect Calderwave:out_1 Calderwave:in_1";
    ASSERT_EQ (std::system (loop), 0) << loop;
    const auto heardAtInput = show.screen.waitForPicture ([&] (const juce::Image& p) { return lit (p, show1280::inputMeter); });
    keepForInspection (heardAtInput, "show-input-meter");
    EXPECT_TRUE (lit (heardAtInput, show1280::inputMeter)) << "the input meter stays dark with the kick at the input";

    ASSERT_TRUE (show.escapeStopsWhatPlays (program)) << "the kick played on after Escape";
    const auto allDark = [&] (const juce::Image& p) {
        return p.isValid() && ! lit (p, show1280::masterLeftMeter) && ! lit (p, show1280::masterRightMeter) && ! lit (p, kicksColumn)
            && ! lit (p, show1280::inputMeter); };
    const auto silent = show.screen.waitForPicture (allDark);
    keepForInspection (silent, "show-meters-in-silence");
    EXPECT_TRUE (allDark (silent)) << "a meter stays up in silence";
}

// Each value of the toolbar's quantise is heard, and each of the pad editor's Quantise for the pad
// it edits. The sound runs on while the menus open and close: a loaded machine took some 400 s to
// come to the eighth value, so the capture has room for fifteen minutes.
constexpr int quantiseCaptureSeconds = 900;

/** The kick playing from the program's start, the bass pressed for each of the toolbar's items. */
void expectTheBassStartsOnEachQuantiseOfTheToolbar (std::initializer_list<QuantiseItem> items, BassPress press)
{
    ShowWithDefaultPack show;
    ASSERT_TRUE (show.ready) << "the Default pack's pads never showed";
    HeardProgram program (show.screen, quantiseCaptureSeconds);
    ASSERT_TRUE (program.isListening()) << "the program has no JACK output";
    ASSERT_GE (show.playKick (program), 0) << "the kick was never heard";

    const QuantiseSelector toolbar { show1280::quantiseSelector, show1280::quantiseItem };
    expectTheBassStartsOnEachQuantise (show, program, toolbar, at1280::pad (1, 0), items, press);
}

TEST (SkinShow, APadStartsOnEachQuantiseValueOfTheToolbar)
{
    expectTheBassStartsOnEachQuantiseOfTheToolbar (
        { { 0, 0 }, { 1, 0.125 }, { 2, 0.25 }, { 3, 0.5 }, { 4, 1 }, { 5, 2 }, { 6, 4 }, { 7, 8 }, { 8, 16 }, { 9, 32 } },
        BassPress::onceTheMenuHasGone);
}

// A quick hand picks the toolbar's quantise and presses the bass in the same burst of input, before
// the menu has gone from the screen: the press is taken, and after the choice, so the bass starts on
// the grid just chosen. A long value follows a short one and the other way round, and Off starts it
// at once.
TEST (SkinShow, APadPressedAsTheQuantiseIsChosenStartsOnTheChosenGrid)
{
    expectTheBassStartsOnEachQuantiseOfTheToolbar ({ { 4, 1 }, { 5, 2 }, { 3, 0.5 }, { 0, 0 } }, BassPress::withTheChoice);
}

// The editor's field sets the edited pad's own quantise: the bass starts on it while the pack's
// stays at its beat, and "As the pack" gives the bass the pack's beat back after 32 beats of its own.
TEST (SkinShow, APadStartsOnEachQuantiseValueOfItsEditor)
{
    ShowWithDefaultPack show;
    ASSERT_TRUE (show.ready) << "the Default pack's pads never showed";
    HeardProgram program (show.screen, quantiseCaptureSeconds);
    ASSERT_TRUE (program.isListening()) << "the program has no JACK output";

    // The editor slides into its place while nothing plays yet: its tab is clicked once the window
    // stands still. A click on a pad plays it and leaves the editor with the bass.
    const auto bass = at1280::pad (1, 0);
    show.screen.click (bass.x, bass.y, 3);
    show.screen.settledPicture();
    show.screen.click (show1280::advancedTab.x, show1280::advancedTab.y);
    const juce::Rectangle<int> advancedTabArea (1132, 258, 64, 26);
    const auto advancedShown = [&] (const juce::Image& p) { return countPixels (p, advancedTabArea, chosenTab) > 1000; };
    ASSERT_TRUE (advancedShown (show.screen.waitForPicture (advancedShown))) << "the bass's editor shows no Advanced tab";
    ASSERT_GE (show.playKick (program, show1280::kickBesideEditor), 0) << "the kick was never heard";

    const QuantiseSelector editor { show1280::padQuantiseSelector, show1280::padQuantiseItem };
    constexpr double packsQuantise = 1;
    expectTheBassStartsOnEachQuantise (show, program, editor, show1280::bassBesideEditor,
                                       { { 1, 0 }, { 2, 0.125 }, { 3, 0.25 }, { 4, 0.5 }, { 5, 1 }, { 6, 2 }, { 7, 4 }, { 8, 8 }, { 9, 16 }, { 10, 32 },
                                         { 0, packsQuantise } });
}

namespace skin_show_test
{
/** A made-up recording of the kick and the bass as the program plays them on a loaded machine:
    the kick's hit rises from nothing and fades to a tail of a ten-millionth, the bass sounds on
    from its start; blocks played silent and moves of a block are put in where a case asks. */
struct MadeUpShow
{
    static constexpr int block = 256, origin = 1088, length = 12 * beatFrames;

    static float kickAt (int inBeat)
    {
        const auto t = (double) inBeat / sampleRate;
        return (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * 60.0 * t) * std::exp (-t * 40.0)
                        + (inBeat % 2 == 0 ? -1.0e-7 : 1.0e-7));
    }

    /** The kick from the origin on, and the bass from its start (-1: none). */
    explicit MadeUpShow (int bassStart = -1) : bassFrom (bassStart), samples ((size_t) length, 0.0f)
    {
        for (auto i = origin; i < length; ++i)
            samples[(size_t) i] = kick (i) + bass (i);
    }

    float kick (int frame) const { return frame >= origin ? kickAt ((frame - origin) % beatFrames) : 0.0f; }

    float bass (int frame) const
    {
        return bassFrom >= 0 && frame >= bassFrom
                   ? (float) (0.2 * std::sin (juce::MathConstants<double>::twoPi * 55.0 * (frame - bassFrom) / sampleRate + 0.5))
                   : 0.0f;
    }

    /** The block from the frame on played silent. */
    MadeUpShow& silent (int from)
    {
        std::fill_n (samples.begin() + from, block, 0.0f);
        return *this;
    }

    /** The block from the frame on with one column's part played silent (its batch late), the
        other heard: the kick's (heard: the bass) or the bass's (heard: the kick). */
    MadeUpShow& kickSilent (int from) { return onlyHeard (from, [this] (int i) { return bass (i); }); }
    MadeUpShow& bassSilent (int from) { return onlyHeard (from, [this] (int i) { return kick (i); }); }

    MadeUpShow& onlyHeard (int from, const std::function<float (int)>& part)
    {
        for (auto i = from; i < from + block; ++i)
            samples[(size_t) i] = part (i);
        return *this;
    }

    /** One block in each stretch of that length played silent, from the kick's origin on. */
    MadeUpShow& silentEvery (int stretch)
    {
        for (auto from = origin + block; from + block <= length; from += stretch)
            silent (from);
        return *this;
    }

    /** Everything from the frame on heard a block later: the server played the block before again. */
    MadeUpShow& moved (int from)
    {
        samples.insert (samples.begin() + from, samples.begin() + from - block, samples.begin() + from);
        samples.resize ((size_t) length);
        return *this;
    }

    int bassFrom;
    std::vector<float> samples;
};
} // namespace skin_show_test

// The kick's grid and the bass's start as the quantise test finds them in the sound, on made-up
// recordings of what a loaded machine plays: blocks played silent (the kick plays on where it was),
// before the bass, under it and, as a sanitizer build plays them, all along; blocks that move
// everything after them, a first block of the kick played silent.
TEST (SkinShow, TheBassIsFoundOnTheKicksGridThroughSilentAndMovedBlocks)
{
    constexpr auto origin = MadeUpShow::origin, block = MadeUpShow::block;
    // On a mark of a quarter beat, 5 beats in; the kick loud there.
    constexpr auto mark = origin + 5 * beatFrames + beatFrames / 4;
    struct Case
    {
        const char* what;
        MadeUpShow show;
        int frame, quietFrom, move;
    };
    const Case cases[] = {
        { "alone", MadeUpShow (mark), mark, mark, 0 },
        // Its echo a beat later came 600 frames before the bass: the sound stopped repeating the
        // beat before it there, and never repeated a whole beat again.
        { "after a block played silent a beat before", std::move (MadeUpShow (mark).silent (mark - beatFrames - 600)), mark, mark, 0 },
        { "after a block played silent a moment before", std::move (MadeUpShow (mark).silent (mark - 1000)), mark, mark, 0 },
        { "after a move of a block", std::move (MadeUpShow (mark).moved (mark - 3 * beatFrames / 2)), mark + block, mark + block, block },
        { "after two moves", std::move (MadeUpShow (mark).moved (mark - 2 * beatFrames).moved (mark - 900)), mark + 2 * block, mark + 2 * block, 2 * block },
        { "in a block played silent", std::move (MadeUpShow (mark).silent (mark - 100)), mark - 100 + block, mark - 100, 0 },
        { "in two blocks played silent", std::move (MadeUpShow (mark).silent (mark - 100).silent (mark - 100 + block)), mark - 100 + 2 * block,
          mark - 100, 0 },
        // Silence repeats the kick's faint end at some move or other: it tells no loop playing on.
        { "before two blocks played silent under it", std::move (MadeUpShow (mark).silent (mark + 1000).silent (mark + 1000 + block)), mark, mark, 0 },
        { "before two blocks played silent in each beat after it", [] {
              MadeUpShow show (mark);
              for (auto from = mark + 1000; from + 2 * block < MadeUpShow::length; from += beatFrames)
                  show.silent (from).silent (from + block);
              return show;
          }(), mark, mark, 0 },
        // A sanitizer build on a loaded machine: a block in three played silent, before the bass and under it.
        { "through a block in three played silent", std::move (MadeUpShow (mark).silentEvery (3 * block)), mark, mark, 0 },
        // One column's batch late, the other's heard: the kick alone again after the bass started
        // is the bass's column played silent, not the kick's loop playing on; the bass alone, the
        // kick's column, which may have hidden the bass's first frames.
        { "before a block of its column played silent", std::move (MadeUpShow (mark).bassSilent (mark + 1000)), mark, mark, 0 },
        { "before two blocks of its column played silent", std::move (MadeUpShow (mark).bassSilent (mark + 1000).bassSilent (mark + 1000 + block)),
          mark, mark, 0 },
        { "in a block of the kick's column played silent", std::move (MadeUpShow (mark).kickSilent (mark - 100)), mark, mark - 100, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto loop = HeardLoop::find (c.show.samples, origin, beatFrames, block, 1.0e-6f);
        ASSERT_TRUE (loop.has_value());
        const auto join = loop->joinAfter (c.show.samples, mark - 2 * beatFrames, 0);
        ASSERT_TRUE (join.has_value()) << "no join found";
        EXPECT_EQ (join->frame, c.frame);
        EXPECT_EQ (join->quietFrom, c.quietFrom);
        EXPECT_EQ (join->move, c.move);
        EXPECT_EQ (offsetOfJoinFromGrid (*join, origin + join->move, beatFrames / 4), 0);
    }

    // Nothing joined: none told while the sound could still show one, and none at all, whatever
    // the program played silent.
    const MadeUpShow kickAlone;
    const std::vector<float> shortly (kickAlone.samples.begin(), kickAlone.samples.begin() + mark + beatFrames);
    const auto loop = HeardLoop::find (kickAlone.samples, origin, beatFrames, block, 1.0e-6f);
    ASSERT_TRUE (loop.has_value());
    EXPECT_FALSE (loop->joinAfter (shortly, mark - 2 * beatFrames, 0).has_value());
    EXPECT_FALSE (loop->joinAfter (kickAlone.samples, mark - 2 * beatFrames, 0).has_value());
    EXPECT_FALSE (loop->joinAfter (MadeUpShow().silentEvery (3 * block).samples, mark - 2 * beatFrames, 0).has_value());

    // The kick's grid starts where its hit rose, first heard there or mid-wave after a first block
    // played silent.
    const auto cutStart = [] {
        MadeUpShow show;
        std::fill_n (show.samples.begin() + origin, 192, 0.0f);
        return show;
    }();
    for (const auto& heard : { kickAlone.samples, cutStart.samples })
        EXPECT_EQ (kickOriginFrom (heard, firstLouder (heard, 0, 1.0e-6f)), origin);
}

// The toolbar's metronome ticks on the clock's beats while it is on, over the pads, which keep the
// clock running while their column is muted; clicked again, it is silent.
TEST (SkinShow, TheMetronomeTicksOnTheBeatUntilItIsClickedAgain)
{
    ShowWithDefaultPack show;
    ASSERT_TRUE (show.ready) << "the Default pack's pads never showed";
    HeardProgram program (show.screen);
    ASSERT_TRUE (program.isListening()) << "the program has no JACK output";
    ASSERT_GE (show.playKick (program), 0) << "the kick was never heard";
    const auto silentFor = [&] (int from, int beats) {
        return program.waitFor (from + beats * beatFrames) && firstLouder (program.samples(), from, silence) == -1;
    };
    const auto mute = program.clickAt (at1280::mute (0));
    ASSERT_TRUE (silentFor (mute + 4 * beatFrames, 2)) << "the kick's column was not muted";

    // Two ticks a beat apart, give or take a block the program played late.
    const auto on = program.clickAt (show1280::metronome);
    const auto firstTick = program.waitForSound ([&] (const std::vector<float>& s) { return firstLouder (s, on, heard); });
    ASSERT_GE (firstTick, 0) << "the metronome was never heard";
    const auto nextTick = program.waitForSound ([&] (const std::vector<float>& s) { return firstLouder (s, firstTick + beatFrames / 2, heard); });
    ASSERT_GE (nextTick, 0) << "the metronome ticked once";
    const auto block = show.screen.getJack().getBlockSize();
    EXPECT_NEAR (nextTick - firstTick, beatFrames, missedCycles * block + onsetTolerance) << "the ticks are not a beat apart";

    const auto off = program.clickAt (show1280::metronome);
    EXPECT_TRUE (silentFor (off + 4 * beatFrames, 4)) << "the metronome ticks on once clicked off";
}

// A tempo typed into the toolbar's field is taken and shown with two decimals; + and - held, and
// the key -, move it on at a steady rate; the field gives the keyboard back to the pads once the
// tempo is typed.
TEST (SkinShow, ATypedTempoIsTakenAndAHeldPlusOrMinusMovesItSteadily)
{
    ShowWithDefaultPack show;
    ASSERT_TRUE (show.ready) << "the Default pack's pads never showed";
    const auto before = show.screen.settledPicture();

    show.typeTempo ("90");
    show.screen.xdotool ("key Return");
    show.screen.restPointer();
    show.screen.waitForPicture ([&] (const juce::Image& p) {
        return differingPixels (p.getClippedImage (at1280::tempoText), before.getClippedImage (at1280::tempoText)) > 20; });
    const auto typedSettled = show.screen.settledPictureLike ("tempo-typed-1280x800");
    expectLooksLikeReference (typedSettled, "tempo-typed-1280x800");

    // Text that is no tempo puts back the tempo that plays: the typed one, not the pack's.
    const auto tempoAsTyped = [&] (const juce::Image& p) {
        return differingPixels (p.getClippedImage (at1280::tempoText), typedSettled.getClippedImage (at1280::tempoText)) <= 8; };
    show.typeTempo ("fast");
    show.screen.restPointer();
    const auto junkShown = [&] (const juce::Image& p) { return ! tempoAsTyped (p); };
    ASSERT_TRUE (junkShown (show.screen.waitForPicture (junkShown))) << "the field never showed the typed text";
    show.screen.xdotool ("key Return");
    EXPECT_TRUE (tempoAsTyped (show.screen.waitForPicture (tempoAsTyped)) && tempoAsTyped (show.screen.settledPicture()))
        << "the field did not go back to the tempo that plays";

    // The kick plays the typed tempo; held, + raises it and - lowers it at their steady rate, and
    // the kick's beat follows.
    HeardProgram program (show.screen);
    ASSERT_TRUE (program.isListening()) << "the program has no JACK output";
    const auto kickHeard = show.playKick (program);
    ASSERT_GE (kickHeard, 0) << "the kick was never heard";
    const auto typedBeat = 60.0 * sampleRate / 90.0;
    auto beatBefore = kickBeatHeardFrom (program, kickHeard + (int) typedBeat / 2, typedBeat);
    ASSERT_GT (beatBefore, 0.0) << "the kick's beats were not heard";
    EXPECT_NEAR (beatBefore, typedBeat, 0.001 * sampleRate) << "the kick does not play the typed 90 BPM: it beats at " << bpmOfBeat (beatBefore);

    // The keyboard mapping's - repeats as steadily, once the keyboard is back with the pads.
    for (const auto& hold : { heldButton ("plus", show1280::tempoUp, 5, 1.0), heldButton ("minus", show1280::tempoDown, 5, -1.0),
                              heldKey ("minus", 5, -1.0) })
    {
        SCOPED_TRACE ("held: " + hold.name.toStdString());
        const auto beatAfter = kickBeatAfterHolding (show, program, hold, typedBeat);
        ASSERT_GT (beatAfter, 0.0) << "the kick was not heard after the hold";
        const auto change = hold.direction * (bpmOfBeat (beatAfter) - bpmOfBeat (beatBefore));
        const auto steady = hold.steadyChange();
        EXPECT_GT (change, steady / 4) << "the kick's beat did not follow the hold: " << bpmOfBeat (beatBefore) << " to "
                                       << bpmOfBeat (beatAfter) << " BPM";
        EXPECT_LT (change, steady + 1.5) << "the tempo moved faster than its steady rate: " << bpmOfBeat (beatBefore) << " to "
                                         << bpmOfBeat (beatAfter) << " BPM";
        beatBefore = beatAfter;
    }

    // Back with the pads, the keyboard plays them again: Escape stops, the field does not eat it.
    EXPECT_TRUE (show.escapeStopsWhatPlays (program)) << "the tempo field kept the keyboard";
}

namespace skin_show_test
{

/** A hit is heard where its sweep first crosses the level, on one of its first half-cycles as the
    stretcher shapes them: up to 5.5 ms apart at 90 Hz. The lead's fading start moves further, and
    the stretcher smears the first hit at a new tempo by up to 25 ms. */
constexpr double hitTolerance = 0.006 * sampleRate, loopStartTolerance = 0.010 * sampleRate, changeSmear = 0.025 * sampleRate;
/** The stretcher's delay grows as the tempo slows: the beat a change from 140 to 90 BPM comes in
    is heard up to 28 ms longer than a beat of 90 BPM, and the hits after it keep that lag. */
constexpr double slowingLag = 0.040 * sampleRate;
/** The beats heard at a new tempo before it is measured: eight bars. */
constexpr int beatsHeard = 32;
/** A tempo the performer asks for applies at the first beat at least this far after the block
    that follows the program taking it. */
constexpr double tempoNotice = marlowfen_engine::BeatClock::tempoNoticeMs * sampleRate / 1000.0;

/** A tempo change as the server's frames saw it: the earliest frame the program can have had it
    (its input's last event sent no sooner), and the frame by which the program had taken it (had
    handled every event sent). */
struct TempoChange
{
    int earliest, taken;
};

/** The kick's hits after a tempo change: those from `first` on keep the beat of the new tempo. */
struct KickAfterChange
{
    std::vector<int> hits;
    size_t first = 0;
    double beat = 0.0;

    /** The hits since the change, found in the sound from two beats of the old tempo before the
        earliest frame the program can have had it; the new beat is the one typed, or (tapped) the
        one the last hits keep. Empty until the beats heard at the new tempo are. */
    static KickAfterChange find (const std::vector<float>& samples, int earliest, double oldBeat, double typedBeat, int block)
    {
        KickAfterChange after;
        after.hits = kickHits (samples, earliest - (int) (2 * oldBeat), (int) samples.size());
        const auto count = after.hits.size();
        if (count < beatsHeard + 2)
            return {};
        const auto interval = [&] (size_t i) { return (double) (after.hits[i] - after.hits[i - 1]); };
        // A beat that a stall moved is longer by no more than it stalled.
        const auto keepsTheBeat = [&] (size_t i) {
            const auto longer = interval (i) - after.beat;
            return longer >= -2 * hitTolerance
                && longer <= 2 * hitTolerance + framesStalled (samples, after.hits[i - 1], after.hits[i], block);
        };
        after.beat = typedBeat > 0.0 ? typedBeat : interval (count - 1);
        after.first = count - 1;
        while (after.first > 1 && keepsTheBeat (after.first))
            --after.first;
        if (count - after.first < beatsHeard || std::abs (after.beat - oldBeat) < 2 * hitTolerance)
            return {};
        if (typedBeat <= 0.0)
            after.beat = (double) (after.hits.back() - after.hits[after.first + 1]) / (double) (count - 2 - after.first);
        return after;
    }

    bool isHeard() const noexcept { return ! hits.empty(); }
    int firstHit() const noexcept { return hits[first]; }
    int lastHitAtTheOldTempo() const noexcept { return hits[first - 1]; }

    /** Where the beat lies that the first hit after the change was heard on: the later hits'
        mean place on the grid, up to the first stall (which may move the hits after it). */
    double gridOrigin (const std::vector<float>& samples, int block) const
    {
        double sum = 0.0;
        int counted = 0;
        for (auto i = first + 1; i < hits.size() && (counted == 0 || framesStalled (samples, hits[i - 1], hits[i], block) == 0); ++i, ++counted)
            sum += hits[i] - (double) (i - first) * beat;
        return sum / counted;
    }
};

/** The kick's hits after a change on the new tempo's grid, followed through stalls; a tapped beat
    measured from the hits is measured again without the moves the stalls made. */
struct KickGrid
{
    double origin;
    std::vector<HitsOnGrid::Miss> misses;
    double move;

    static KickGrid follow (const std::vector<float>& samples, KickAfterChange& kick, bool beatMeasured, int block)
    {
        const auto followed = [&] {
            const auto origin = kick.gridOrigin (samples, block);
            // The grid from the beat after the first hit, which may come a little off it.
            HitsOnGrid grid (samples, block, origin + kick.beat, kick.beat, hitTolerance);
            auto misses = grid.follow (kick.hits, kick.first + 1);
            return KickGrid { origin, std::move (misses), grid.getMove() };
        };
        auto grid = followed();
        if (beatMeasured && grid.move > 0.0)
        {
            kick.beat -= grid.move / (double) (kick.hits.size() - 2 - kick.first);
            grid = followed();
        }
        return grid;
    }
};

/** The hits a grid did not explain, as a failure tells them. */
std::string describeMisses (const KickAfterChange& kick, const KickGrid& grid)
{
    std::ostringstream out;
    for (const auto& miss : grid.misses)
        out << "\n  hit " << miss.index - kick.first << " after the change, at frame " << kick.hits[miss.index] << ", "
            << miss.off << " frames off";
    return out.str();
}

/** Checks the kick and the lead after a tempo change: the beat in progress ends on the new tempo's
    grid, the first beat at the new tempo is the first one its notice after the program took it,
    and from then on every hit of the kick is on the new grid, every start of the lead's loop four
    beats after the last. The new beat in frames. */
double expectBothFollow (const std::vector<float>& samples, const TempoChange& change, double oldBeat, double typedBeat, int block)
{
    auto kick = KickAfterChange::find (samples, change.earliest, oldBeat, typedBeat, block);
    EXPECT_TRUE (kick.isHeard()) << "the kick never kept a new beat";
    if (! kick.isHeard())
        return oldBeat;
    const auto grid = KickGrid::follow (samples, kick, typedBeat <= 0.0, block);

    // The beat the change came in, heard from the hit before the change to the first after it,
    // lasts no longer than either tempo's beat and no shorter: a beat of each.
    const auto changing = (double) (kick.firstHit() - kick.lastHitAtTheOldTempo());
    EXPECT_GE (changing, std::min (oldBeat, kick.beat) - changeSmear) << "the beat the tempo changed in was cut short";
    EXPECT_LE (changing, std::max (oldBeat, kick.beat) + (kick.beat > oldBeat ? slowingLag : changeSmear) + grid.move)
        << "the beat the tempo changed in was drawn out";

    // It is the first beat its notice after the block that follows the program taking the tempo:
    // the old tempo's last hit comes before that, and its next beat no sooner than the notice
    // after the program could first have had the tempo.
    const auto lastOld = kick.lastHitAtTheOldTempo();
    EXPECT_GE (lastOld + oldBeat, change.earliest + tempoNotice - hitTolerance)
        << "the kick changed its beat before the program could have had the tempo";
    EXPECT_LT (stallBefore (samples, lastOld, block), change.taken + block + tempoNotice + hitTolerance)
        << "the kick kept the old tempo a beat longer: its last hit at it came at frame " << lastOld << ", and the program had taken the new tempo by frame "
        << change.taken;

    // The first hit at the new tempo may come a little off it; the grid is the later hits'.
    EXPECT_LE (std::abs (kick.firstHit() - grid.origin), changeSmear) << "the first hit at the new tempo is off its grid";
    EXPECT_TRUE (grid.misses.empty()) << "the kick's hits after the change are off a beat of " << kick.beat << " frames from frame "
                                      << grid.origin << describeMisses (kick, grid);

    // The lead's loop, which started on one of the kick's beats, starts four new beats apart:
    // from its first start after the change on, a start is heard a loop after each. A stretch the
    // lead's stretcher could not give in time (late on a loaded machine) is heard silent, and the
    // lead rising out of it is no start; a start inside one is heard late. Stalls move it as they
    // move the kick.
    const auto lead = leadLoopStarts (samples, kick.firstHit() - (int) (kick.beat / 4));
    const auto loop = 4 * kick.beat;
    const auto heardUntil = (double) samples.size() - loopStartTolerance;
    const auto startsHeard = [&] (int first) {
        int heard = 0;
        for (auto start = (double) first; start < heardUntil; start += loop)
            heard += std::any_of (lead.begin(), lead.end(), [&] (int r) {
                return r - start >= -loopStartTolerance && r - start <= loopStartTolerance + grid.move; }) ? 1 : 0;
        return heard;
    };
    int first = -1, mostHeard = 0;
    for (auto start : lead)
        if (start < kick.firstHit() + loop + kick.beat / 4 && startsHeard (start) > mostHeard)
            first = start, mostHeard = startsHeard (start);
    EXPECT_GE (first, 0) << "the lead's loop was not heard starting within a loop of the change";
    if (first < 0)
        return kick.beat;
    const auto loopsHeard = (int) std::ceil ((heardUntil - first) / loop);
    EXPECT_GE (loopsHeard, beatsHeard / 4 - 1);
    EXPECT_GE (mostHeard, loopsHeard - 1) << "of the " << loopsHeard << " starts of the lead's loop due a loop of " << loop
                                          << " frames apart from " << first << ", " << mostHeard << " were heard";
    const auto offBeat = std::fmod (first - grid.origin + 2 * loop, kick.beat);
    EXPECT_LT (std::min (offBeat, kick.beat - offBeat), kick.beat / 8) << "the lead's loop starts off the kick's beats";
    return kick.beat;
}

} // namespace skin_show_test

// Tapped on the toolbar's TAP button and typed into its field, a new tempo is followed from the
// next beat by every pad that follows tempo: the kick's beat (a loop of one beat) and the lead's
// loop of four beats, each stretched to it, heard apart by their pitch. What the taps give depends
// on when the clicks land (about 600 ms apart): the tempo is read from the kick's hits. The beat a
// change comes in is read from when the program had taken its input: a loaded program takes a key
// long after it was sent.
TEST (SkinShow, TheKickAndTheLeadFollowATappedAndATypedTempoFromTheNextBeat)
{
    // Under AddressSanitizer on a loaded machine the kick's hits came 6 to 7 ms off the grid its
    // other hits give, with no block heard silent or again: more than the 6 ms a hit may be off, and
    // nothing the output shows tells it from a pad off its beat. The plain tree holds the bounds.
    if (test_support::underAddressSanitizer)
        GTEST_SKIP() << "the hits' timing under AddressSanitizer on a loaded machine is wider than the bounds";
    ShowWithDefaultPack show;
    ASSERT_TRUE (show.ready) << "the Default pack's pads never showed";
    HeardProgram program (show.screen, 300);
    ASSERT_TRUE (program.isListening()) << "the program has no JACK output";
    const auto block = show.screen.getJack().getBlockSize();
    const auto lead = at1280::pad (3, 0);

    ASSERT_GE (show.playKick (program), 0) << "the kick was never heard";
    const auto leadClick = program.clickAt (lead);
    const auto leadStart = program.waitForSound ([&] (const std::vector<float>& s) {
        const auto starts = leadLoopStarts (s, leadClick);
        return starts.size() < 2 ? -1 : starts.front(); }, 120000);
    ASSERT_GE (leadStart, 0) << "the lead was never heard looping";

    const auto tempoText = [] (const juce::Image& p) { return p.getClippedImage (at1280::tempoText); };
    const auto showsNewTempo = [&] (const juce::Image& before) {
        return [&, before] (const juce::Image& p) { return differingPixels (tempoText (p), tempoText (before)) > 20; }; };
    const auto heardAtTheNewTempo = [&] (const TempoChange& change, double oldBeat, double typedBeat) {
        return program.waitForSound ([&] (const std::vector<float>& s) {
            return KickAfterChange::find (s, change.earliest, oldBeat, typedBeat, block).isHeard() ? 0 : -1; }, 180000) >= 0; };
    const auto expectFollowed = [&] (const juce::String& name, const TempoChange& change, double oldBeat, double typedBeat) {
        const auto heard = heardAtTheNewTempo (change, oldBeat, typedBeat);
        EXPECT_TRUE (heard) << "the kick never kept the " << name << " tempo";
        const auto beat = heard ? expectBothFollow (program.samples(), change, oldBeat, typedBeat, block) : -1.0;
        if (testing::Test::HasFailure())
            keepSoundForInspection (program.samples(), "tempo-followed-" + name);
        return beat;
    };

    // The tapper takes a tempo from four taps that agree within a tenth, timed by when their
    // presses happened; a series the X server delivered unevenly gives none and is tapped again.
    constexpr int tapMs = 600;
    const auto beforeTaps = show.screen.picture();
    TempoChange tapped {};
    for (int series = 0; series < 5 && ! showsNewTempo (beforeTaps) (show.screen.picture()); ++series)
    {
        const auto sent = program.now();
        show.screen.xdotool ("mousemove --sync " + coordinates ({ at1280::tapX, at1280::tapY }) + " click --repeat 4 --delay " + juce::String (tapMs) + " 1");
        show.screen.restPointer();
        tapped = { sent + 3 * tapMs * sampleRate / 1000, program.now() };
        show.screen.waitForPicture (showsNewTempo (beforeTaps), 20000);
    }
    ASSERT_TRUE (showsNewTempo (beforeTaps) (show.screen.picture())) << "tapping did not change the tempo";
    const auto tappedBeat = expectFollowed ("tapped", tapped, beatFrames, 0.0);
    ASSERT_GT (tappedBeat, 0.0);
    EXPECT_GT (bpmOfBeat (tappedBeat), 80.0) << "taps 600 ms apart";
    EXPECT_LT (bpmOfBeat (tappedBeat), 110.0) << "taps 600 ms apart";

    // Typed, faster and then slower than the tapped tempo.
    auto oldBeat = tappedBeat;
    for (const auto bpm : { 140, 90 })
    {
        SCOPED_TRACE ("typed " + std::to_string (bpm) + " BPM");
        const auto beforeTyping = show.screen.picture();
        const auto sent = program.now();
        show.typeTempo (juce::String (bpm));
        show.screen.xdotool ("key Return");
        show.screen.restPointer();
        const TempoChange typed { sent, program.now() };
        ASSERT_TRUE (showsNewTempo (beforeTyping) (show.screen.waitForPicture (showsNewTempo (beforeTyping)))) << "the field never showed the typed tempo";
        oldBeat = expectFollowed ("typed-" + juce::String (bpm), typed, oldBeat, 60.0 * sampleRate / bpm);
        ASSERT_GT (oldBeat, 0.0);
    }
}

// The kick's hits on the grid of a new tempo as the tempo test follows them, on made-up
// recordings of what a loaded program plays: a hit in a stall (blocks played silent, or the block
// before played again) is heard rising where the stall ends, and a stall that the program does not
// pay back moves every hit after it by whole blocks; a hit that moves with no stall before it, or
// further than it stalled, is off.
TEST (SkinShow, TheKicksHitsAreFollowedOnTheirGridThroughStalls)
{
    constexpr int block = 256, beat = 20000, origin = 1000, hits = 8, stallAt = origin + 3 * beat + beat / 2;
    enum class Stall { none, silent, again };
    struct Case
    {
        const char* what;
        Stall stall;
        int stallFrom, stalledBlocks, move;
        std::vector<size_t> missed;
    };
    const Case cases[] = {
        { "on the grid", Stall::none, 0, 0, 0, {} },
        { "a hit in two blocks played silent", Stall::silent, origin + 3 * beat - 150, 2, 0, {} },
        { "a hit in a block played again", Stall::again, origin + 3 * beat - 150, 1, 0, {} },
        { "two blocks played silent and given up", Stall::silent, stallAt, 2, 2 * block, {} },
        { "a cycle missed, the block before played again", Stall::again, stallAt, 1, block, {} },
        { "moved with no stall", Stall::none, stallAt, 0, 2 * block, { 4, 5, 6, 7 } },
        { "moved further than it stalled", Stall::silent, stallAt, 1, 3 * block, { 4, 5, 6, 7 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The kick sounds throughout, never the same a block later, but where the program stalled;
        // each hit is heard a little off its beat, as the stretcher shapes it, or a moment after
        // the stall over it ends, as the filters answer its sound coming back.
        std::vector<float> samples ((size_t) (origin + (hits + 1) * beat));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.1f + 1.0e-3f * (float) (i % 997);
        const auto stallEnd = c.stallFrom + c.stalledBlocks * block;
        for (auto i = c.stallFrom; i < stallEnd; ++i)
            samples[(size_t) i] = c.stall == Stall::silent ? 0.0f : samples[(size_t) (i - block)];

        std::vector<int> heard;
        for (int i = 0; i < hits; ++i)
        {
            const auto due = origin + i * beat + (i % 2 == 0 ? 100 : -100) + (c.move > 0 && origin + i * beat > c.stallFrom ? c.move : 0);
            heard.push_back (c.stallFrom <= due && due < stallEnd ? stallEnd + 200 : due);
        }

        HitsOnGrid grid (samples, block, origin, beat, hitTolerance);
        std::vector<size_t> missed;
        for (const auto& miss : grid.follow (heard, 0))
            missed.push_back (miss.index);
        EXPECT_EQ (missed, c.missed);
        EXPECT_EQ (grid.getMove(), c.missed.empty() ? c.move : 0.0);
    }
}

// The library in the collection pane: a pack opened there plays in the grid, and the Default
// pack comes back the same way.
TEST (SkinShow, AnotherPackOfTheLibraryPlaysInTheGridAndBack)
{
    ShowWithDefaultPack show;
    ASSERT_TRUE (show.ready) << "the Default pack's pads never showed";
    const auto fourthPadEmpty = [] (const juce::Image& p) { return p.isValid() && countPixels (p, show1280::fourthColumnPad, emptyPadFace) > 3000; };
    const auto fourthPadFilled = [] (const juce::Image& p) { return p.isValid() && countPixels (p, show1280::fourthColumnPad, emptyPadFace) < 100; };

    show.screen.click (at1280::collectionX, at1280::collectionY);
    EXPECT_TRUE (fourthPadFilled (show.screen.waitForPicture (fourthPadFilled))) << "the pane did not open over the Default pack";

    show.clickAndSettle (show1280::visualsPackRow);
    show.screen.click (show1280::playChosenPack.x, show1280::playChosenPack.y);
    const auto visuals = show.screen.waitForPicture (fourthPadEmpty);
    keepForInspection (visuals, "show-visuals-pack");
    EXPECT_TRUE (fourthPadEmpty (visuals)) << "the Visuals pack never showed in the grid";

    show.clickAndSettle (show1280::backToPacks);
    show.clickAndSettle (show1280::defaultPackRow);
    show.screen.click (show1280::playChosenPack.x, show1280::playChosenPack.y);
    EXPECT_TRUE (fourthPadFilled (show.screen.waitForPicture (fourthPadFilled))) << "the Default pack never came back";
}

// What went wrong is told in the notification bar under the toolbar: a file chosen in File ›
// Import that is neither a pack nor media, until the performer closes the bar.
TEST (SkinShow, AFileThatCannotBeImportedIsToldInTheNotificationBar)
{
    ShowWithDefaultPack show;
    ASSERT_TRUE (show.ready) << "the Default pack's pads never showed";
    show.screen.getHome().folder.getChildFile ("junk.zip").replaceWithText ("not a pack");

    const juce::Colour noticeBar (0xff5a2a26);
    const juce::Rectangle<int> barArea (0, 82, 1280, 30);
    const auto barShown = [&] (const juce::Image& p) { return p.isValid() && countPixels (p, barArea, noticeBar) > 10000; };
    EXPECT_FALSE (barShown (show.screen.picture())) << "a notification shows before anything went wrong";

    // File › Import opens its chooser in the home folder, where junk.zip is the first entry.
    show.screen.click (100, 11);
    ASSERT_TRUE (show.screen.chooseFromMenu ({ 170, 37 })) << "the File menu never opened";
    ASSERT_NE (show.screen.waitForWindowTitled ("Import Pack/Sample"), (Window) 0) << "File › Import opened no chooser";
    // The home folder holds junk.zip and the folders "run" and "Videos".
    ASSERT_TRUE (openFirstEntryOfChooser (show.screen, "Import Pack/Sample", 3)) << "the chooser never listed the home folder";

    const auto told = show.screen.waitForPicture (barShown);
    keepForInspection (told, "show-notification");
    ASSERT_TRUE (barShown (told)) << "the refused file was never told";
    EXPECT_GT (countLightPixels (told, barArea), 200) << "the notification shows no text";

    show.screen.click (1262, 97);
    EXPECT_FALSE (barShown (show.screen.waitForPicture ([&] (const juce::Image& p) { return ! barShown (p); }))) << "the bar did not close";
}

// The keyboard mapping's clock keys, as heard on the kick: Space stops the clock, and the kick
// falls silent with it; Space again starts it, and the kick is heard again. Delete sends the clock
// back to the start of its beat where the program takes the key: the kick's next hit comes a beat
// after it, off the grid it played on. Delete is pressed half a beat after a hit, so that a key
// taken up to three eighths of a beat late moves the grid by an eighth of a beat or more.
TEST (SkinShow, SpaceStopsAndStartsTheClockAndDeleteResetsItsBeat)
{
    ShowWithDefaultPack show;
    ASSERT_TRUE (show.ready) << "the Default pack's pads never showed";
    HeardProgram program (show.screen);
    ASSERT_TRUE (program.isListening()) << "the program has no JACK output";
    ASSERT_GE (show.playKick (program), 0) << "the kick was never heard";

    const auto stop = program.now();
    show.screen.xdotool ("key space");
    ASSERT_TRUE (program.waitFor (stop + 6 * beatFrames));
    EXPECT_EQ (firstLouder (program.samples(), stop + 4 * beatFrames, silence), -1) << "the kick plays on with the clock stopped";

    const auto restart = program.now();
    show.screen.xdotool ("key space");
    const auto heardAgain = program.waitForSound ([&] (const std::vector<float>& s) { return firstLouder (s, restart, heard); });
    ASSERT_GE (heardAgain, 0) << "the kick stayed silent with the clock started again";

    ASSERT_TRUE (program.waitFor (heardAgain + 4 * beatFrames));
    const auto before = kickHits (program.samples(), heardAgain, program.now());
    ASSERT_GE (before.size(), 2u) << "the kick's hits were not heard";
    const auto lastHit = before.back();
    // The next frame half a beat after a hit of the grid from now on.
    const auto halfABeatAfterAHit = lastHit + beatFrames / 2 + beatFrames * ((program.now() - lastHit - beatFrames / 2) / beatFrames + 1);
    ASSERT_TRUE (program.waitFor (halfABeatAfterAHit));
    const auto reset = program.now();
    show.screen.xdotool ("key Delete");

    // The old grid plays on until the program takes the key; its next hit comes a beat later.
    ASSERT_TRUE (program.waitFor (reset + 6 * beatFrames));
    const auto hits = kickHits (program.samples(), reset, program.now());
    const auto offTheOldGrid = std::find_if (hits.begin(), hits.end(), [lastHit] (int hit) {
        return std::abs (offsetFromGrid (hit, lastHit)) >= beatFrames / 8; });
    ASSERT_TRUE (offTheOldGrid != hits.end() && offTheOldGrid + 1 != hits.end()) << "the kick's hits stayed on their grid after Delete";
    const std::vector<int> after (offTheOldGrid, hits.end());
    EXPECT_GE (after[0] - reset, beatFrames - onsetTolerance) << "the kick hit before a beat had passed since Delete";
    EXPECT_LE (after[0] - reset, 3 * beatFrames) << "the kick's next hit came late after Delete";
    EXPECT_NEAR (after[1] - after[0], beatFrames, 2 * onsetTolerance) << "the kick does not beat on after Delete";
}

// The drawer's Autopilot plays the pack's pads by itself, none clicked: stopped by Escape, they
// start again at one of its next steps. Clicked again, it steps no more: its loops play on (they
// are the performer's now), and once Escape has stopped them nothing starts again.
TEST (SkinShow, TheAutopilotPlaysPadsByItselfUntilItIsClickedAgain)
{
    ShowWithDefaultPack show;
    ASSERT_TRUE (show.ready) << "the Default pack's pads never showed";
    HeardProgram program (show.screen, 600);
    ASSERT_TRUE (program.isListening()) << "the program has no JACK output";
    const juce::Point<int> autopilot { 80, at1280::menuBar + 394 };
    const auto playsNothingFor = [&] (int from, int frames) {
        return program.waitFor (from + frames) && firstLouder (program.samples(), from, silence) == -1; };
    const auto heardFrom = [&] (int from) {
        return program.waitForSound ([from] (const std::vector<float>& s) { return firstLouder (s, from, heard); }, 180000); };

    ASSERT_TRUE (playsNothingFor (program.now(), 2 * beatFrames)) << "something plays before the autopilot";
    ASSERT_GE (heardFrom (program.clickAt (autopilot)), 0) << "the autopilot played nothing";
    keepForInspection (show.screen.picture(), "show-autopilot-playing");

    // Where half a beat of silence begins after Escape, waited for: the running autopilot may start
    // pads again a moment later.
    const auto quietAfterEscape = [&] {
        const auto escape = program.now();
        show.screen.xdotool ("key Escape");
        return program.waitForSound ([escape] (const std::vector<float>& s) {
            for (auto from = escape; from + beatFrames / 2 <= (int) s.size(); from += beatFrames / 8)
                if (const auto next = firstLouder (s, from, silence); next == -1 || next >= from + beatFrames / 2)
                    return from;
            return -1;
        });
    };
    const auto quiet = quietAfterEscape();
    ASSERT_GE (quiet, 0) << "Escape left the autopilot's pads playing";
    EXPECT_GE (heardFrom (quiet + beatFrames / 2), 0) << "the autopilot started nothing again after Escape";

    program.clickAt (autopilot);
    const auto quietAtLast = quietAfterEscape();
    ASSERT_GE (quietAtLast, 0) << "Escape left the pads playing";
    EXPECT_TRUE (playsNothingFor (quietAtLast, 32 * beatFrames)) << "the autopilot started pads once clicked off";
}
