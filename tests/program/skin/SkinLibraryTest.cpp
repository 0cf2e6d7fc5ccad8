// The library as the performer browses it in the collection pane of the running program: after a
// first start the default packs are listed, choosing one lists its tracks, a track dragged onto a
// pad becomes its media, and the back button returns to the packs.
#include "tests/program/skin/SkinProgram.h"

namespace skin_library_test
{

using namespace skin_program;

/** Where the collection pane's lists are in the 1280 x 800 window once it is open. */
namespace pane
{
constexpr int rowHeight = 28, left = 146, width = 252;
/** The packs' list starts below the search bar; a chosen pack's tracks below the title of their panel too. */
constexpr int firstPackRow = 334, firstTrackRow = 364;
const juce::Rectangle<int> trackPanelTitle (176, 304, 222, 30);
constexpr int backX = 161, backY = 319;
/** A column of the lists' scroll bar. */
constexpr int thumbX = 394;

inline juce::Rectangle<int> row (int top, int index) { return { left, top + rowHeight * index, width, rowHeight }; }
inline juce::Point<int> centreOfRow (int top, int index) { return row (top, index).getCentre(); }
} // namespace pane

/** The rows from the top of a list that show a name, up to the first that shows none. */
int rowsWithText (const juce::Image& picture, int top, int maximum = 30)
{
    int n = 0;
    while (n < maximum && countLightPixels (picture, pane::row (top, n).reduced (4, 4)) > 15)
        ++n;
    return n;
}

/** The length of the list's scroll thumb: the more rows the list holds, the shorter. */
int scrollThumbLength (const juce::Image& picture)
{
    const juce::Colour thumb (0xff42a2c8);
    int length = 0;
    for (int y = pane::firstTrackRow; y < picture.getHeight(); ++y)
        length += picture.getPixelAt (pane::thumbX, y) == thumb ? 1 : 0;
    return length;
}

/** The skin is painted and the first pad shows the Default pack's kick: neither an empty pad's
    face nor the black of a window not painted yet. */
bool showsTheDefaultPack (const juce::Image& picture)
{
    const juce::Rectangle<int> face (170, 130, 80, 40);
    return picture.isValid() && picture.getWidth() == 1280 && countPixels (picture, skinBackground) > 1000
        && countPixels (picture, face, emptyPadFace) == 0 && countPixels (picture, face, juce::Colours::black) == 0;
}

TEST (SkinLibrary, TheCollectionListsTheDefaultPacksAndTheTracksOfTheChosenOne)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";

    ASSERT_TRUE (showsTheDefaultPack (screen.waitForPicture (showsTheDefaultPack, packsInstalledWithinMs))) << "the Default pack never showed";
    ASSERT_TRUE (screen.settledPicture().isValid());

    // All packs, then the two default packs by name: three rows.
    screen.click (at1280::collectionX, at1280::collectionY);
    const auto threePacks = [] (const juce::Image& p) { return rowsWithText (p, pane::firstPackRow) == 3; };
    const auto packs = screen.waitForPicture (threePacks);
    EXPECT_EQ (rowsWithText (packs, pane::firstPackRow), 3) << "the collection does not list All packs and the two default packs";
    EXPECT_GT (textPixels (packs, at1280::packNameRow), 100) << "the loaded pack's name is not shown";
    expectLooksLikeReference (screen.settledPictureLike ("collection-packs-1280x800"), "collection-packs-1280x800");

    // The Default pack (second by name after the entry for all) holds sixteen tracks.
    screen.click (pane::centreOfRow (pane::firstPackRow, 1).x, pane::centreOfRow (pane::firstPackRow, 1).y);
    const auto sixteenTracks = [] (const juce::Image& p) { return rowsWithText (p, pane::firstTrackRow) == 16; };
    const auto tracks = screen.waitForPicture (sixteenTracks);
    EXPECT_EQ (rowsWithText (tracks, pane::firstTrackRow), 16) << "the Default pack's tracks are not listed";
    EXPECT_GT (countLightPixels (tracks, pane::trackPanelTitle), 100) << "the tracks' panel has no title";
    const auto defaultTracks = screen.settledPictureLike ("collection-tracks-1280x800");
    expectLooksLikeReference (defaultTracks, "collection-tracks-1280x800");
    ASSERT_GT (scrollThumbLength (defaultTracks), 100) << "sixteen tracks show no scroll bar";

    // A track dragged from the list onto an empty pad becomes its media. The pointer rests inside
    // the pad before the release: the drop goes where the drag was last seen.
    const juce::Point<int> emptyPad (900, 154);
    const auto padFace = juce::Rectangle<int> (emptyPad.x - 30, emptyPad.y - 15, 60, 30);
    ASSERT_GT (countPixels (tracks, padFace, emptyPadFace), 1000) << "the pad is not empty to begin with";
    const auto firstTrack = pane::centreOfRow (pane::firstTrackRow, 0);
    const auto dragTheFirstTrackOntoThePad = [&] {
        screen.xdotool ("mousemove --sync " + juce::String (firstTrack.x) + " " + juce::String (firstTrack.y) + " mousedown 1 mousemove --sync "
                        + juce::String (firstTrack.x + 12) + " " + juce::String (firstTrack.y + 2) + " mousemove --sync " + juce::String (emptyPad.x)
                        + " " + juce::String (emptyPad.y) + " mousemove --sync " + juce::String (emptyPad.x + 2) + " " + juce::String (emptyPad.y + 2)
                        + " mouseup 1");
        screen.restPointer();
    };
    const auto loaded = [&padFace] (const juce::Image& p) { return p.isValid() && countPixels (p, padFace, emptyPadFace) == 0; };
    dragTheFirstTrackOntoThePad();
    auto dropped = screen.waitForPicture (loaded);
    // A loaded machine now and then takes the drag for a click, which drops nothing: it is dragged again.
    if (! loaded (dropped))
    {
        dragTheFirstTrackOntoThePad();
        dropped = screen.waitForPicture (loaded);
    }
    EXPECT_TRUE (loaded (dropped)) << "the dropped track did not reach the pad";

    // Back to the packs, and on to every pack's tracks: more rows than the Default pack's.
    screen.click (pane::backX, pane::backY);
    EXPECT_EQ (rowsWithText (screen.waitForPicture (threePacks), pane::firstPackRow), 3) << "the back button did not return to the packs";
    // The packs slide back into the list and show their names before they stand in their places:
    // a row clicked while they move may be the tracks' list still beside them.
    screen.settledPicture();
    screen.click (pane::centreOfRow (pane::firstPackRow, 0).x, pane::centreOfRow (pane::firstPackRow, 0).y);
    const auto moreThanOnePack = [&] (const juce::Image& p) { return scrollThumbLength (p) > 0 && scrollThumbLength (p) < scrollThumbLength (defaultTracks) * 9 / 10; };
    const auto everyTrack = screen.waitForPicture (moreThanOnePack);
    EXPECT_TRUE (moreThanOnePack (everyTrack)) << "All packs does not list every track: its scroll thumb is "
                                               << scrollThumbLength (everyTrack) << " pixels, the Default pack's " << scrollThumbLength (defaultTracks);
}

} // namespace skin_library_test
