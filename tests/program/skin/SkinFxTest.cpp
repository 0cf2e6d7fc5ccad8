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
const juce::Point<int> place { 272, 166 }, lock { 272, 231 };
const juce::Rectangle<int> placeArea (150, 154, 244, 24), lockArea (150, 224, 244, 14);
/** The place's list opens under it: the master, then the eight columns. */
inline juce::Point<int> placeItem (int index) { return { 200, 194 + 24 * index }; }
} // namespace fx1280

/** A switch of the pane lit: the skin's active colour across it. */
bool lit (const juce::Image& p, juce::Rectangle<int> area) { return p.isValid() && countPixels (p, area, chosenTab) > area.getWidth() * area.getHeight() / 2; }

} // namespace skin_fx_test

using namespace skin_fx_test;

// Each place keeps its own settings: the third column's lock, set from the pane, is not the fourth
// column's, and it is lit again when the pane's place is the third column once more.
TEST (SkinFx, ThePanesPlaceShowsAndSetsThatPlacesLock)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (defaultPackShown (screen));
    screen.click (at1280::fxButton (thirdColumn).x, at1280::fxButton (thirdColumn).y);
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
