// The collection pane's file browser as a performer uses it on the running program, with real
// pointer events and the sound captured: the Files tab lists the home folder, a click opens a
// folder and the next, a sound file dragged from there onto an empty pad plays on it, and the
// back button returns to the folders above. The file's name, full of quotes and braces, is shown
// and carried as a name.
#include "tests/program/skin/SkinSound.h"

namespace skin_browser_test
{

using namespace skin_program;
using namespace skin_sound;

/** Where the collection pane's parts are in the 1280 x 800 window once it is open. */
namespace pane
{
const juce::Point<int> filesTab { 370, 105 }, back { 161, 319 };
constexpr int firstRow = 348, rowHeight = 28;
const juce::Rectangle<int> tabs (282, 95, 116, 20), folderTitle (176, 304, 222, 30);

inline juce::Rectangle<int> row (int index) { return { 146, firstRow - 14 + rowHeight * index, 252, rowHeight }; }
} // namespace pane

/** The light pixels of a row's text: a long name has many more than a short one. */
int textOf (const juce::Image& picture, int index)
{
    return countLightPixels (picture, pane::row (index).reduced (4, 4));
}

/** The rows from the top of the list that show a name, up to the first that shows none. */
int rowsWithText (const juce::Image& picture)
{
    int n = 0;
    while (n < 20 && textOf (picture, n) > 15)
        ++n;
    return n;
}

/** Whether the list shows that many named rows, and no more. */
auto listsRows (int count)
{
    return [count] (const juce::Image& p) { return p.isValid() && rowsWithText (p) == count; };
}

/** Of the rows shown, the one whose name has the most text. */
int rowWithTheLongestName (const juce::Image& picture)
{
    int longest = 0;
    for (int index = 1; index < rowsWithText (picture); ++index)
        longest = textOf (picture, index) > textOf (picture, longest) ? index : longest;
    return longest;
}

/** A name a script would choke on, were it ever run as one; and a placeholder of the row's own. */
const juce::String toneName = "it's a \"tone\" ');{{fileName}}";

} // namespace skin_browser_test

using namespace skin_browser_test;

TEST (SkinBrowser, AFileFoundInTheFoldersIsDraggedOntoAPadAndPlaysThere)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    HeardProgram program (screen);
    ASSERT_TRUE (program.isListening()) << "the program's output never reached the test's JACK client";

    // The home folder holds "run", "Videos" and the test's folder, whose name is by far the
    // longest: the listing keeps the folder's own order, which no name decides.
    const auto& home = screen.getHome();
    const auto deeper = home.folder.getChildFile ("Sounds made for the file browser test").getChildFile ("Deeper");
    ASSERT_TRUE (deeper.createDirectory());
    // Neither a text nor a file whose name only looks like media is offered.
    deeper.getParentDirectory().getChildFile ("notes.txt").replaceWithText ("not media");
    deeper.getChildFile ("song.wav.txt").replaceWithText ("not media");
    ASSERT_TRUE (writeTone (deeper.getChildFile (toneName + ".wav")));
    ASSERT_TRUE (defaultPackShown (screen));

    screen.click (at1280::collectionX, at1280::collectionY);
    const auto libraryShown = screen.waitForPicture ([] (const juce::Image& p) { return countPixels (p, pane::tabs, chosenTab) > 300; });
    ASSERT_GT (countPixels (libraryShown, pane::tabs.withWidth (58), chosenTab), 300) << "the Library tab does not look chosen as the pane opens";

    // The list and the tab's look are painted apart: a loaded program may show one before the other.
    screen.click (pane::filesTab.x, pane::filesTab.y);
    const auto filesTabChosen = [] (const juce::Image& p) { return countPixels (p, pane::tabs.withTrimmedLeft (58), chosenTab) > 300; };
    const auto homeListed = screen.waitForPicture ([&] (const juce::Image& p) { return listsRows (3) (p) && filesTabChosen (p); });
    keepForInspection (homeListed, "browser-home");
    ASSERT_TRUE (listsRows (3) (homeListed)) << "the Files tab does not list the three folders of the home folder";
    EXPECT_TRUE (filesTabChosen (homeListed)) << "the Files tab does not look chosen";
    EXPECT_GT (countLightPixels (homeListed, pane::folderTitle), 100) << "the home folder's list has no title";
    // The list settles before its row is clicked: a click while it still moves opens another.
    const auto homeSettled = screen.settledPicture();

    const auto testFolder = pane::row (rowWithTheLongestName (homeSettled)).getCentre();
    screen.click (testFolder.x, testFolder.y);
    // The test's folder: only Deeper, its text file left out; in Deeper, the sound alone.
    const auto oneRowUnder = [&] (const juce::Image& before) {
        return [before] (const juce::Image& p) { return listsRows (1) (p) && changedIn (p, before, pane::row (0)); };
    };
    const auto testFolderListed = screen.waitForPicture (oneRowUnder (homeSettled));
    ASSERT_TRUE (oneRowUnder (homeSettled) (testFolderListed)) << "the click did not open the test's folder";
    const auto testFolderSettled = screen.settledPicture();

    screen.click (pane::row (0).getCentre().x, pane::row (0).getCentre().y);
    const auto deeperListed = screen.waitForPicture (oneRowUnder (testFolderSettled));
    keepForInspection (deeperListed, "browser-deeper");
    ASSERT_TRUE (oneRowUnder (testFolderSettled) (deeperListed)) << "the click did not open Deeper, or Deeper lists no sound";
    screen.settledPicture();

    // Dropped on an empty pad of the fifth column, the sound is the pad's, and it plays.
    const juce::Point<int> emptyPad (900, 154);
    const auto padFace = juce::Rectangle<int> (emptyPad.x - 30, emptyPad.y - 15, 60, 30);
    ASSERT_GT (countPixels (deeperListed, padFace, emptyPadFace), 1000) << "the pad is not empty to begin with";
    ASSERT_TRUE (dropOnPad (screen, pane::row (0).getCentre(), emptyPad));
    // Loaded, the pad's face is no longer an empty pad's, once the dragged picture has gone from
    // the empty pad beside it and the pad's highlight under the pointer with it: the picture has
    // settled so.
    const juce::Rectangle<int> besidePad (emptyPad.x + 70, emptyPad.y - 6, 40, 12);
    const auto loaded = [&] (const juce::Image& p) {
        return p.isValid() && countPixels (p, padFace, emptyPadFace) == 0 && countPixels (p, besidePad, emptyPadFace) > 400;
    };
    screen.waitForPicture (loaded, 120000);
    const auto dropped = screen.settledPicture();
    keepForInspection (dropped, "browser-dropped");
    ASSERT_TRUE (loaded (dropped)) << "the dropped file did not reach the pad";
    EXPECT_GT (countPixels (dropped, pane::row (0), chosenRow), 2000) << "the dragged file does not look chosen";
    // Its face names it, braces and all.
    EXPECT_GT (countLightPixels (dropped, { emptyPad.x - 48, emptyPad.y - 23, 90, 20 }), 20) << "the pad does not name its file";

    // Here, with no window manager, the toolkit takes no click on the pad after a drop until the
    // window is clicked again: first on the toolbar's title, where a click does nothing.
    screen.click (103, 52);
    const auto clicked = program.clickAt (emptyPad);
    EXPECT_GE (program.waitForSound ([clicked] (const std::vector<float>& s) { return firstLouder (s, clicked, heard); }), 0)
        << "the pad that took the file plays nothing";

    // Back up the folders: the home folder's three again.
    screen.click (pane::back.x, pane::back.y);
    screen.settledPicture();
    screen.click (pane::back.x, pane::back.y);
    EXPECT_TRUE (listsRows (3) (screen.waitForPicture (listsRows (3)))) << "the back button did not return to the home folder";

    // The name came through whole: the library's newest track is the file's, by its name.
    screen.quit();
    EXPECT_EQ (home.queryLibrary ("SELECT name FROM sampleTracks ORDER BY id DESC LIMIT 1;"), toneName);
}
