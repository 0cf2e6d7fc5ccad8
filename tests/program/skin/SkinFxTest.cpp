// The FX pane as a performer uses it in the running program, heard through its JACK output: a
// column's loop roll switched on repeats a sliver of what the column plays, and switched off lets
// it play on; the pane's place chooses which column's settings it shows and sets.
#include "tests/program/skin/SkinProgram.h"
#include "tests/program/skin/SkinSound.h"

namespace skin_fx_test
{

using namespace skin_program;
using namespace skin_sound;

/** The Default pack's first chord, at the head of the third column: three sines whose periods
    share no quarter beat, so nothing of it repeats after one. */
constexpr int chordColumn = 2, quarterBeat = beatFrames / 4;

/** Where the FX pane's fields are in the 1280 x 800 window while it shows. */
namespace fx1280
{
const juce::Point<int> place { 272, 166 }, lock { 272, 231 }, roll { 272, 357 };
const juce::Rectangle<int> placeArea (150, 154, 244, 24), lockArea (150, 224, 244, 14), rollArea (150, 350, 244, 14);
/** The place's list opens under it: the master, then the eight columns. */
inline juce::Point<int> placeItem (int index) { return { 200, 194 + 24 * index }; }
} // namespace fx1280

/** A switch of the pane lit: the skin's active colour across it. */
bool lit (const juce::Image& p, juce::Rectangle<int> area) { return p.isValid() && countPixels (p, area, chosenTab) > area.getWidth() * area.getHeight() / 2; }

/** How much of a beat from the frame on plays again what it played a quarter beat earlier. */
double shareRepeatingAQuarterBeatOn (const std::vector<float>& samples, int from)
{
    int repeating = 0;
    for (auto i = from; i < from + beatFrames; ++i)
        if (std::abs (samples[(size_t) i] - samples[(size_t) (i - quarterBeat)]) <= 1.0e-3f)
            ++repeating;
    return (double) repeating / beatFrames;
}

/** Waits until a beat of the chord heard from the frame on repeats a quarter beat over the share
    it asks for (a roll starts and ends on the beat grid); the frame the beat starts, or -1 when
    none did. The chord's faded end is passed over: a silence repeats anything. */
template <typename Share>
int waitForABeatRepeating (HeardProgram& program, int from, Share&& wanted)
{
    constexpr double chordHeldOn = 0.01;
    auto next = from + quarterBeat;
    return program.waitForSound ([&] (const std::vector<float>& samples) {
        for (; next + beatFrames <= (int) samples.size(); next += beatFrames / 8)
            if (rms (samples, next, beatFrames) > chordHeldOn && wanted (shareRepeatingAQuarterBeatOn (samples, next)))
                return next;
        return -1;
    });
}

/** A roll repeats the most of each beat: its seams cross-fade. The chord alone repeats only where
    its waves happen to cross. */
bool mostly (double share) { return share > 0.75; }
bool hardly (double share) { return share < 0.3; }

} // namespace skin_fx_test

using namespace skin_fx_test;

TEST (SkinFx, AColumnsLoopRollRepeatsAQuarterBeatUntilItIsSwitchedOff)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (defaultPackShown (screen));
    HeardProgram program (screen);
    ASSERT_TRUE (program.isListening()) << "the program has no JACK output";
    const auto click = program.clickAt (at1280::pad (chordColumn, 0));
    ASSERT_GE (program.waitForSound ([click] (const std::vector<float>& s) { return firstLouder (s, click, heard); }), 0) << "the chord was never heard";

    // The column's FX button shows the pane at the column's place.
    screen.click (at1280::fxButton (chordColumn).x, at1280::fxButton (chordColumn).y);
    const auto paneShown = [] (const juce::Image& p) { return countLightPixels (p, at1280::fxTitle) > 20; };
    ASSERT_TRUE (paneShown (screen.waitForPicture (paneShown))) << "the FX pane did not open";
    const auto before = screen.settledPicture();
    keepForInspection (before, "fx-pane");
    ASSERT_GE (waitForABeatRepeating (program, click, hardly), 0) << "the chord repeats a quarter beat before any roll";

    // On, off, and on again: the length goes with every press.
    const auto rolling = [] (const juce::Image& p) { return lit (p, fx1280::rollArea); };
    const auto notRolling = [&] (const juce::Image& p) { return p.isValid() && ! rolling (p); };
    for (const auto on : { true, false, true })
    {
        SCOPED_TRACE (on ? "switched on" : "switched off");
        const auto pressed = program.clickAt (fx1280::roll);
        EXPECT_TRUE (on ? rolling (screen.waitForPicture (rolling)) : notRolling (screen.waitForPicture (notRolling)))
            << "the loop roll switch does not show it";
        const auto heardFrom = on ? waitForABeatRepeating (program, pressed, mostly) : waitForABeatRepeating (program, pressed, hardly);
        EXPECT_GE (heardFrom, 0) << (on ? "no beat of the column repeats a quarter beat" : "the column repeats a quarter beat on and on");
    }
    screen.click (fx1280::roll.x, fx1280::roll.y);
}

// Each place keeps its own settings: the third column's lock, set from the pane, is not the fourth
// column's, and it is lit again when the pane's place is the third column once more.
TEST (SkinFx, ThePanesPlaceShowsAndSetsThatPlacesLock)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (defaultPackShown (screen));
    screen.click (at1280::fxButton (chordColumn).x, at1280::fxButton (chordColumn).y);
    const auto paneShown = [] (const juce::Image& p) { return countLightPixels (p, at1280::fxTitle) > 20; };
    ASSERT_TRUE (paneShown (screen.waitForPicture (paneShown))) << "the FX pane did not open";
    const auto third = screen.settledPicture();
    ASSERT_FALSE (lit (third, fx1280::lockArea)) << "the lock is lit before it was pressed";

    screen.click (fx1280::lock.x, fx1280::lock.y);
    const auto locked = [] (const juce::Image& p) { return lit (p, fx1280::lockArea); };
    ASSERT_TRUE (locked (screen.waitForPicture (locked))) << "the lock did not light";

    const auto choosePlace = [&] (int index, const juce::Image& shown) {
        screen.click (fx1280::place.x, fx1280::place.y);
        EXPECT_TRUE (screen.chooseFromMenu (fx1280::placeItem (index))) << "the place's list never opened";
        // "Column 3" and "Column 4" differ by a digit.
        const auto changed = [&] (const juce::Image& p) {
            return p.isValid() && differingPixels (p.getClippedImage (fx1280::placeArea), shown.getClippedImage (fx1280::placeArea)) > 10; };
        const auto chosen = screen.waitForPicture (changed);
        EXPECT_TRUE (changed (chosen)) << "the place shown did not change to entry " << index;
        return screen.settledPicture();
    };
    const auto fourth = choosePlace (4, screen.settledPicture());
    keepForInspection (fourth, "fx-pane-fourth-column");
    EXPECT_FALSE (lit (fourth, fx1280::lockArea)) << "the fourth column shows the third's lock";

    const auto thirdAgain = choosePlace (3, fourth);
    EXPECT_TRUE (stillShows (thirdAgain, third, fx1280::placeArea)) << "the place does not name the third column again";
    EXPECT_TRUE (lit (thirdAgain, fx1280::lockArea)) << "the third column's lock was lost";
}
