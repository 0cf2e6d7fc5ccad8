// The FX pane as a performer uses it in the running program: the pane's place chooses which
// column's settings it shows and sets, and each place keeps its own.
#include "tests/program/skin/SkinProgram.h"

namespace skin_fx_test
{

using namespace skin_program;

/** The third column, whose FX button opens the pane. */
constexpr int thirdColumn = 2;

/** Where the FX pane's fields are in the 1280 x 800 window while it shows. */
namespace fx1280
{
const juce::Point<int> place { 272, 166 }, on { 272, 201 }, lock { 272, 231 }, roll { 272, 357 };
const juce::Rectangle<int> placeArea (150, 154, 244, 24), onArea (150, 194, 244, 14), lockArea (150, 224, 244, 14),
    rollArea (150, 350, 244, 14);
/** The X and Y faders' tracks, their thumbs at the left while they read 0. */
const juce::Rectangle<int> xTrack (146, 264, 252, 24), yTrack (146, 312, 252, 24);
/** The place's list opens under it: the master, then the eight columns. */
inline juce::Point<int> placeItem (int index) { return { 200, 194 + 24 * index }; }
} // namespace fx1280

/** A switch of the pane lit: the skin's active colour across it. */
bool lit (const juce::Image& p, juce::Rectangle<int> area) { return p.isValid() && countPixels (p, area, chosenTab) > area.getWidth() * area.getHeight() / 2; }

/** The FX pane opened by the third column's FX button: the picture then, invalid when it did not open. */
juce::Image openThirdColumnsPane (ProgramScreen& screen)
{
    screen.click (at1280::fxButton (thirdColumn).x, at1280::fxButton (thirdColumn).y);
    const auto paneShown = [] (const juce::Image& p) { return countLightPixels (p, at1280::fxTitle) > 20; };
    if (! paneShown (screen.waitForPicture (paneShown)))
    {
        ADD_FAILURE() << "the FX pane did not open";
        return {};
    }
    return screen.settledPicture();
}

/** Chooses the pane's place at the index of its list (0 the master, then the columns), once it
    names another place than the picture shown: the settled picture then. */
juce::Image choosePlace (ProgramScreen& screen, int index, const juce::Image& shown)
{
    screen.click (fx1280::place.x, fx1280::place.y);
    EXPECT_TRUE (screen.chooseFromMenu (fx1280::placeItem (index))) << "the place's list never opened";
    // "Column 3" and "Column 4" differ by a digit.
    const auto changed = [&] (const juce::Image& p) {
        return p.isValid() && differingPixels (p.getClippedImage (fx1280::placeArea), shown.getClippedImage (fx1280::placeArea)) > 10; };
    EXPECT_TRUE (changed (screen.waitForPicture (changed))) << "the place shown did not change to entry " << index;
    return screen.settledPicture();
}

} // namespace skin_fx_test

using namespace skin_fx_test;

// Each place keeps its own settings: the third column's lock, set from the pane, is not the fourth
// column's, and it is lit again when the pane's place is the third column once more.
TEST (SkinFx, ThePanesPlaceShowsAndSetsThatPlacesLock)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (defaultPackShown (screen));
    const auto third = openThirdColumnsPane (screen);
    ASSERT_TRUE (third.isValid());
    ASSERT_FALSE (lit (third, fx1280::lockArea)) << "the lock is lit before it was pressed";

    screen.click (fx1280::lock.x, fx1280::lock.y);
    const auto locked = [] (const juce::Image& p) { return lit (p, fx1280::lockArea); };
    ASSERT_TRUE (locked (screen.waitForPicture (locked))) << "the lock did not light";

    const auto fourth = choosePlace (screen, 4, screen.settledPicture());
    keepForInspection (fourth, "fx-pane-fourth-column");
    EXPECT_FALSE (lit (fourth, fx1280::lockArea)) << "the fourth column shows the third's lock";

    const auto thirdAgain = choosePlace (screen, 3, fourth);
    EXPECT_TRUE (stillShows (thirdAgain, third, fx1280::placeArea)) << "the place does not name the third column again";
    EXPECT_TRUE (lit (thirdAgain, fx1280::lockArea)) << "the third column's lock was lost";
}

// On, X, Y and Loop roll as the performer meets them in this build, which has no effect engine
// behind the places: On lights under the click, yet the place stays off, and shows so when the
// pane comes back to it; the faders show the place's value, which stays 0 whatever the pointer
// does. The loop roll is the place's own: lit for the third column and kept for it, not the
// fourth's. None of them changes the sound here.
TEST (SkinFx, OnAndTheFadersShowAPlaceWithoutAnEffectAndItsLoopRollIsItsOwn)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (defaultPackShown (screen));
    const auto third = openThirdColumnsPane (screen);
    ASSERT_TRUE (third.isValid());
    ASSERT_FALSE (lit (third, fx1280::onArea) || lit (third, fx1280::rollArea)) << "On or Loop roll is lit before it was pressed";

    screen.click (fx1280::on.x, fx1280::on.y);
    const auto on = [] (const juce::Image& p) { return lit (p, fx1280::onArea); };
    EXPECT_TRUE (on (screen.waitForPicture (on))) << "On did not take the click";

    // Each fader, dragged to its middle and let go, shows the place's value, which stays 0.
    for (const auto& track : { fx1280::xTrack, fx1280::yTrack })
    {
        screen.drag ({ track.getX() + 5, track.getCentreY() }, track.getCentre());
        EXPECT_TRUE (stillShows (screen.settledPicture(), third, track)) << "a fader let go shows a value the place does not hold";
    }

    screen.click (fx1280::roll.x, fx1280::roll.y);
    const auto rolling = [] (const juce::Image& p) { return lit (p, fx1280::rollArea); };
    ASSERT_TRUE (rolling (screen.waitForPicture (rolling))) << "Loop roll did not light";

    const auto fourth = choosePlace (screen, 4, screen.settledPicture());
    EXPECT_FALSE (lit (fourth, fx1280::rollArea)) << "the fourth column shows the third's loop roll";
    const auto thirdAgain = choosePlace (screen, 3, fourth);
    keepForInspection (thirdAgain, "fx-pane-third-column-again");
    EXPECT_TRUE (lit (thirdAgain, fx1280::rollArea)) << "the third column's loop roll was lost";
    EXPECT_FALSE (lit (thirdAgain, fx1280::onArea)) << "the third column shows On, with no effect to switch on";
    for (const auto& track : { fx1280::xTrack, fx1280::yTrack })
        EXPECT_TRUE (stillShows (thirdAgain, third, track)) << "a fader of the third column does not show 0";
}
