// The pad editor's sound controls as a performer plays them in the running program, heard through
// its JACK output: the chord's gain and pan faders, its envelope's stages and their reset, its
// Reverse switch, and its region's start dragged on the timeline and moved back with its fader;
// the editor names the pad it edits.
#include "tests/program/skin/SkinProgram.h"
#include "tests/program/skin/SkinSound.h"
#include "tests/support/Sanitizers.h"

#include <functional>

namespace skin_pad_sound_test
{

using namespace skin_program;
using namespace skin_sound;

/** The Default pack's first chord: three sines for four seconds, a loop of eight beats that fades
    in over its first fifth of a second and out over its last two beats. */
const juce::Point<int> chordInTheGrid = at1280::pad (2, 0);
constexpr int chordLoop = 8 * beatFrames;

/** Where the editor's parts are in the 1280 x 800 window while it shows. */
namespace editor1280
{
const juce::Point<int> kick { 193, at1280::firstPadY };
/** The row that names the focused pad, under the editor's title. */
const juce::Rectangle<int> nameRow (994, 132, 200, 20);
inline juce::Point<int> tab (int index) { return { 1028 + 68 * index, 271 }; }
inline juce::Rectangle<int> tabArea (int index) { return { 998 + 68 * index, 260, 60, 22 }; }
const juce::Rectangle<int> tabRow (994, 258, 272, 26);
enum Tab { quick, basic, advanced };
/** A fader's thumb at its left end, in the middle and at its right end, and beyond either end. */
constexpr int leftX = 999, middleX = 1130, rightX = 1261, beforeX = 985, beyondX = 1276;
/** The rows of the faders and switches, each on its tab. */
constexpr int gainY = 438, panY = 486, reverseY = 519;
constexpr int attackY = 330, decayY = 378, sustainY = 426, releaseY = 474, resetY = 507;
constexpr int regionStartY = 330;
/** The timeline's start line where it rests, and the timeline's middle. */
constexpr int startLineX = 1001, timelineMiddleX = 1130, lineY = 206;
} // namespace editor1280

/** The loudness of each beat of one loop of the chord from the frame on. */
std::vector<double> beatLevels (const std::vector<float>& samples, int from, int beats = 8)
{
    std::vector<double> levels;
    for (int beat = 0; beat < beats; ++beat)
        levels.push_back (rms (samples, from + beat * beatFrames, beatFrames));
    return levels;
}

juce::String describe (const std::vector<double>& levels)
{
    juce::StringArray texts;
    for (auto level : levels)
        texts.add (juce::String (level, 4));
    return texts.joinIntoString (" ");
}

/** The chord looping from its pad, heard from the program's output: where its loop starts, and
    its beats as the performer's last gesture left them. */
struct ChordPlaying
{
    ChordPlaying()
    {
        if (! screen.isShown() || ! defaultPackShown (screen) || ! program.isListening())
            return;
        const auto click = program.clickAt (chordInTheGrid);
        origin = program.waitForSound ([click] (const std::vector<float>& s) { return firstLouder (s, click, heard); });
    }

    /** The beats of the first whole loop that starts half a beat after now or later: whatever the
        last gesture changed has reached the sound by then. Empty when the capture stopped. */
    std::vector<double> nextLoop()
    {
        const auto after = program.now() + beatFrames / 2;
        const auto start = origin + ((after - origin + chordLoop - 1) / chordLoop) * chordLoop;
        return program.waitFor (start + chordLoop) ? beatLevels (program.samples(), start) : std::vector<double> {};
    }

    /** One loop's worth of sound from half a beat after now on, from wherever the loop is. */
    std::vector<float> nextStretch()
    {
        const auto from = program.now() + beatFrames / 2;
        if (! program.waitFor (from + 2 * chordLoop))
        {
            // Said here: the checks of an empty stretch would only say the chord sounded wrong.
            ADD_FAILURE() << "the server fed the capture no two loops of the chord within two minutes";
            return {};
        }
        const auto all = program.samples();
        return { all.begin() + from, all.begin() + from + 2 * chordLoop };
    }

    /** Opens the chord's editor with a right click, and waits until it shows its Quick tab and its
        tabs stand in their places. The skin's script shows the editor after the program has taken
        the click: a tab clicked before then lands on the grid's pad under it, which plays beside
        the chord. */
    void openChordsEditor()
    {
        screen.click (chordInTheGrid.x, chordInTheGrid.y, 3);
        const auto quickShown = [] (const juce::Image& p) { return countPixels (p, editor1280::tabArea (editor1280::quick), chosenTab) > 600; };
        EXPECT_TRUE (quickShown (screen.waitForPicture (quickShown))) << "the chord's editor did not open";
        areaStandingStill (screen, editor1280::tabRow);
    }

    void openTab (editor1280::Tab tab)
    {
        const auto at = editor1280::tab (tab);
        screen.click (at.x, at.y);
        const auto chosen = [tab] (const juce::Image& p) { return countPixels (p, editor1280::tabArea (tab), chosenTab) > 600; };
        EXPECT_TRUE (chosen (screen.waitForPicture (chosen))) << "tab " << (int) tab << " did not open";
    }

    ProgramScreen screen { 1280, 800, HomeWithWindowSize::Packs::installedAtStart };
    /** Room for the whole performance: its steps take twice as long under AddressSanitizer. */
    HeardProgram program { screen, test_support::underAddressSanitizer ? 800 : 400 };
    int origin = -1;
};

/** Whether every beat but the faded last one sounds as in the loop heard before any gesture. */
bool likeTheFirstLoop (const std::vector<double>& levels, const std::vector<double>& first)
{
    if (levels.size() != first.size())
        return false;
    for (size_t beat = 0; beat + 1 < levels.size(); ++beat)
        if (std::abs (levels[beat] - first[beat]) > 0.2 * first[beat])
            return false;
    return true;
}

double total (const std::vector<double>& levels)
{
    double sum = 0.0;
    for (auto level : levels)
        sum += level * level;
    return std::sqrt (sum / juce::jmax<size_t> (1, levels.size()));
}

/** Where a stretch is quietest, over windows of a sixteenth of a beat: where the chord's fade
    out meets its fade in, the loop's seam, whichever way it plays. */
int quietestWindow (const std::vector<float>& stretch, int from, int length)
{
    constexpr int window = beatFrames / 16;
    auto quietest = from;
    for (auto at = from; at + window <= from + length; at += window / 4)
        if (rms (stretch, at, window) < rms (stretch, quietest, window))
            quietest = at;
    return quietest;
}

/** How much louder the beat after the loop's seam is than the beat before it: the chord fades in
    over a fifth of a second and out over two beats, so above 1 forwards and below 1 reversed. */
double seamRatio (const std::vector<float>& stretch)
{
    const auto seam = quietestWindow (stretch, beatFrames, chordLoop);
    const auto before = rms (stretch, seam - beatFrames, beatFrames);
    return before > 0.0 ? rms (stretch, seam, beatFrames) / before : 0.0;
}

/** The chord's loops heard from half a beat after now on: the frames from where one starts to
    where the next does, as its fade in breaks the silence its faded end leaves; -1 when two loop
    starts were not heard within the time. */
int loopHeardNext (HeardProgram& program)
{
    constexpr int quiet = beatFrames / 8;
    const auto from = program.now() + beatFrames / 2;
    const auto loopStartsAfter = [] (const std::vector<float>& samples, int after) {
        for (auto i = juce::jmax (quiet, after); i < (int) samples.size(); ++i)
            if (std::abs (samples[(size_t) i]) > heard)
            {
                if (firstLouder (samples, i - quiet, heard) == i)
                    return i;
                i += 64;
            }
        return -1;
    };
    const auto second = program.waitForSound ([&] (const std::vector<float>& samples) {
        const auto first = loopStartsAfter (samples, from);
        return first < 0 ? -1 : loopStartsAfter (samples, first + beatFrames);
    });
    return second < 0 ? -1 : second - loopStartsAfter (program.samples(), from);
}

/** Whether the stretch's beats repeat every four beats: the loop of the region's second half. */
bool repeatsEveryFourBeats (const std::vector<float>& stretch)
{
    const auto levels = beatLevels (stretch, 0, 8);
    for (size_t beat = 0; beat < 4; ++beat)
        if (std::abs (levels[beat] - levels[beat + 4]) > 0.15 * juce::jmax (levels[beat], levels[beat + 4]))
            return false;
    return true;
}

/** A drag as a hand makes it: pressed on the thumb, then moved a few pixels at a time, each move
    taken before the next. The envelope's times move one step for each value their fader sends,
    wherever it is sent from: a drag counts in moves, not pixels. */
void handDrag (ProgramScreen& screen, juce::Point<int> from, juce::Point<int> to, int moves)
{
    const auto moveTo = [] (juce::Point<int> p) { return "mousemove --sync " + coordinates (p); };
    screen.xdotool (moveTo (from) + " mousedown 1");
    screen.waitUntilInputTaken();
    for (int move = 1; move <= moves; ++move)
    {
        screen.xdotool (moveTo (from + (to - from) * move / moves));
        screen.waitUntilInputTaken();
    }
    screen.xdotool ("mouseup 1");
    screen.restPointer();
}

/** Sixty moves: more than the fifty steps that take a stepped fader from one end to its middle. */
constexpr int stepsAcross = 60;

/** A gesture on one of the editor's tabs (a click, a drag, or a drag of many moves), and what the
    chord's next loop sounds like after it, set against the loop heard before any gesture. */
struct Step
{
    const char* gesture;
    editor1280::Tab tab;
    juce::Point<int> from, to;
    int moves;   // 0 for a click at `from`, 1 for a plain drag
    std::function<bool (const std::vector<double>& heard, const std::vector<double>& first)> sounds;
};

} // namespace skin_pad_sound_test

using namespace skin_pad_sound_test;

// The chord looping, each of the editor's sound controls moved as a performer does and heard in
// the chord's next loop, and moved back (or the envelope reset) until it sounds as it began.
TEST (SkinPadSound, TheEditorsGainPanAndEnvelopeAreHeardAndTheirResetRestoresTheChord)
{
    ChordPlaying show;
    ASSERT_GE (show.origin, 0) << "the chord was never heard";

    // The editor names the pad it edits: the chord, then the kick, then the chord again.
    show.screen.click (chordInTheGrid.x, chordInTheGrid.y, 3);
    const auto named = [] (const juce::Image& p) { return textPixels (p, editor1280::nameRow) > 40; };
    const auto chordNamed = show.screen.waitForPicture (named);
    ASSERT_TRUE (named (chordNamed)) << "the editor names no pad";
    const auto nameChanged = [] (const juce::Image& before) {
        return [before] (const juce::Image& p) { return changedIn (p, before, editor1280::nameRow); };
    };
    const auto before = show.screen.settledPicture();
    show.screen.click (editor1280::kick.x, editor1280::kick.y, 3);
    EXPECT_TRUE (nameChanged (before) (show.screen.waitForPicture (nameChanged (before)))) << "the name did not follow the focus to the kick";
    const auto chordInEditor = juce::Point<int> (193 + 103 * 2, at1280::firstPadY);
    show.screen.click (chordInEditor.x, chordInEditor.y, 3);
    const auto chordAgain = [&] (const juce::Image& p) { return stillShows (p, chordNamed, editor1280::nameRow); };
    ASSERT_TRUE (chordAgain (show.screen.waitForPicture (chordAgain))) << "the editor does not name the chord again";
    keepForInspection (show.screen.picture(), "pad-sound-editor");

    const auto first = show.nextLoop();
    ASSERT_EQ (first.size(), 8u) << "the server stopped feeding the capture";
    ASSERT_GT (first[1], heard) << "the chord went silent";

    using namespace editor1280;
    const auto likeFirst = [] (const std::vector<double>& h, const std::vector<double>& f) { return likeTheFirstLoop (h, f); };
    const Step steps[] = {
        { "gain down", quick, { middleX, gainY }, { beforeX, gainY }, 1, [] (auto& h, auto& f) { return total (h) < 0.5 * total (f); } },
        { "gain back to the middle", quick, { leftX, gainY }, { middleX, gainY }, 1, likeFirst },
        // The program's left output is heard: panned right, the chord leaves it.
        { "pan right", quick, { middleX, panY }, { beyondX, panY }, 1, [] (auto& h, auto& f) { return total (h) < 0.5 * total (f); } },
        { "pan back to the middle", quick, { rightX, panY }, { middleX, panY }, 1, likeFirst },
        // An attack of up to half the region: the first beat fades in, the sixth is whole.
        { "attack to the middle", basic, { leftX, attackY }, { middleX, attackY }, stepsAcross,
          [] (auto& h, auto& f) { return h[0] < 0.6 * f[0] && std::abs (h[5] - f[5]) < 0.2 * f[5]; } },
        { "reset after the attack", basic, { middleX, resetY }, {}, 0, likeFirst },
        // No sustain: the chord decays to nothing over half its loop (the decay's middle)...
        { "sustain down", basic, { rightX, sustainY }, { beforeX, sustainY }, 1,
          [] (auto& h, auto& f) { return h[5] < 0.1 * f[5] && h[0] > 0.5 * f[0]; } },
        // ... and over most of the loop once the decay is longer: the fifth beat is heard again, quieter.
        { "decay to its end", basic, { middleX, decayY }, { beyondX, decayY }, stepsAcross,
          [] (auto& h, auto& f) { return h[4] > 0.15 * f[4] && h[4] < 0.7 * f[4]; } },
        { "reset after the decay", basic, { middleX, resetY }, {}, 0, likeFirst },
        // A release of up to half the region: the second beat whole, the sixth fading out.
        { "release to the middle", basic, { leftX, releaseY }, { middleX, releaseY }, stepsAcross,
          [] (auto& h, auto& f) { return h[5] < 0.85 * f[5] && std::abs (h[1] - f[1]) < 0.2 * f[1]; } },
        { "reset after the release", basic, { middleX, resetY }, {}, 0, likeFirst },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.gesture);
        show.openTab (step.tab);
        if (step.moves == 0)
            show.screen.click (step.from.x, step.from.y);
        else if (step.moves == 1)
            show.screen.drag (step.from, step.to);
        else
            handDrag (show.screen, step.from, step.to, step.moves);
        const auto heardNext = show.nextLoop();
        ASSERT_EQ (heardNext.size(), 8u) << "the server stopped feeding the capture";
        EXPECT_TRUE (step.sounds (heardNext, first)) << "heard " << describe (heardNext) << " against " << describe (first);
    }

    EXPECT_FALSE (show.screen.getOutput().contains ("is not defined")) << show.screen.getOutput();
}

// Reversed, the chord's loop plays from its fade out to its fade in, and the switch pressed again
// plays it forwards; its region's start dragged to the middle of the timeline plays the second half
// as a loop of four beats, which the Region start fader shows, and dragged back gives the whole
// chord again.
TEST (SkinPadSound, TheChordIsHeardReversedAndFromTheStartDraggedOnItsTimeline)
{
    ChordPlaying show;
    ASSERT_GE (show.origin, 0) << "the chord was never heard";
    show.openChordsEditor();
    show.openTab (editor1280::quick);

    const auto forwards = seamRatio (show.nextStretch());
    ASSERT_GT (forwards, 1.5) << "the chord's loop does not fade in after its seam";

    using namespace editor1280;
    show.screen.click (middleX, reverseY);
    const auto reversed = seamRatio (show.nextStretch());
    EXPECT_LT (reversed, 0.67) << "reversed, the beat after the seam is " << reversed << " of the one before it (forwards " << forwards << ")";
    show.screen.click (middleX, reverseY);
    const auto forwardsAgain = seamRatio (show.nextStretch());
    EXPECT_GT (forwardsAgain, 1.5) << "the switch pressed again left the chord reversed: " << forwardsAgain;

    ASSERT_FALSE (repeatsEveryFourBeats (show.nextStretch())) << "the whole chord repeats every four beats";
    show.screen.drag ({ startLineX + 2, lineY }, { timelineMiddleX, lineY });
    // The pad reads its clip again from the new start, silent meanwhile: a loaded machine under a
    // sanitizer takes beats to, so the loop is looked for in the next stretches until one holds it.
    auto secondHalf = show.nextStretch();
    for (int stretch = 1; stretch < 4 && ! secondHalf.empty() && ! repeatsEveryFourBeats (secondHalf); ++stretch)
        secondHalf = show.nextStretch();
    EXPECT_TRUE (repeatsEveryFourBeats (secondHalf)) << "the start dragged to the middle: " << describe (beatLevels (secondHalf, 0, 8));

    show.openTab (advanced);
    const auto startThumbInTheMiddle = [] (const juce::Image& p) {
        return countPixels (p, { middleX - 8, regionStartY - 12, 16, 24 }, juce::Colour (0xffbdbebf)) > 40;
    };
    const auto shown = show.screen.waitForPicture (startThumbInTheMiddle);
    keepForInspection (shown, "pad-sound-start-dragged");
    EXPECT_TRUE (startThumbInTheMiddle (shown)) << "the Region start fader does not show the start dragged";

    // Back to the start of the media: the line, dragged as far as it goes, and the fader with it.
    show.screen.drag ({ timelineMiddleX + 2, lineY }, { startLineX - 10, lineY });
    const auto startThumbAtTheLeft = [] (const juce::Image& p) {
        return countPixels (p, { leftX - 8, regionStartY - 12, 16, 24 }, juce::Colour (0xffbdbebf)) > 40;
    };
    EXPECT_TRUE (startThumbAtTheLeft (show.screen.waitForPicture (startThumbAtTheLeft))) << "the Region start fader does not show the start moved back";
    const auto whole = show.nextStretch();
    EXPECT_FALSE (repeatsEveryFourBeats (whole)) << "the start moved back still plays half the chord: " << describe (beatLevels (whole, 0, 8));
    EXPECT_GT (seamRatio (whole), 1.5) << "the chord moved back does not fade in after its seam";
}

// Following the tempo, the chord's loop lasts its eight beats at a tempo typed into the toolbar;
// switched off in the Advanced tab, it plays its four seconds at its own speed, and on again it
// follows once more.
TEST (SkinPadSound, TheChordFollowsATypedTempoUntilItsFollowTempoIsSwitchedOff)
{
    ChordPlaying show;
    ASSERT_GE (show.origin, 0) << "the chord was never heard";
    show.openChordsEditor();
    show.openTab (editor1280::advanced);

    // 160 BPM: eight beats are three seconds.
    const juce::Point<int> tempoField { 290, 52 };
    show.screen.xdotool ("mousemove --sync " + coordinates (tempoField) + " click 1 key --delay 60 End shift+Home type --delay 60 160");
    show.screen.xdotool ("key Return");
    show.screen.restPointer();
    constexpr int followed = 3 * sampleRate, ownSpeed = 4 * sampleRate, slack = beatFrames / 8;

    const auto heardWithin = [&] (int expected) {
        // The loop playing when a change came may end at the old length: the next one has the new.
        for (int attempt = 0; attempt < 3; ++attempt)
            if (std::abs (loopHeardNext (show.program) - expected) < slack)
                return true;
        return false;
    };
    EXPECT_TRUE (heardWithin (followed)) << "the chord does not follow the typed tempo";

    const juce::Point<int> followTempo { editor1280::middleX, 465 };
    show.screen.click (followTempo.x, followTempo.y);
    EXPECT_TRUE (heardWithin (ownSpeed)) << "switched off, the chord still follows the tempo";
    show.screen.click (followTempo.x, followTempo.y);
    EXPECT_TRUE (heardWithin (followed)) << "switched on again, the chord does not follow the tempo";
}
