// A pad's face as the performer sees it on the running program when its media cannot be played:
// a clip imported into the library whose file was spoilt afterwards, or a shader file that does not
// compile, is dropped on a pad, which then says so on its face and in the notification bar; a
// playable clip dropped on it takes that back.
#include "tests/program/skin/SkinSound.h"

namespace skin_pad_face_test
{

using namespace skin_program;
using skin_sound::writeTone;

const juce::Point<int> drawerImport { 70, at1280::menuBar + 438 };
/** The import chooser's first entry, from its top left corner. */
const juce::Point<int> firstEntry { 64, 87 };

/** The bar under the toolbar, in the colours that tell something was done or went wrong. */
const juce::Rectangle<int> barArea (0, at1280::menuBar + 58, 1280, 30);
const juce::Colour doneBar (0xff24412f), failedBar (0xff5a2a26);
const juce::Point<int> noticeClose { 1262, 97 };
/** The collection pane's list of packs, its first row listing the tracks of every pack. */
const juce::Point<int> allPacksRow { 270, 348 };
/** The pane's tracks of every pack, by name: the imported file first, the Visuals pack's colour
    bars second, the Default pack's bass A third. */
const juce::Point<int> firstTrackRow { 270, 378 }, barsRow { 270, 406 }, bassRow { 270, 434 };

/** Media that imports but cannot be played: the file as it is imported, and what becomes of it
    afterwards. Its name comes first in the import's chooser and in the library's list. Playable
    media of the library's list takes its place: a sound a sound's, a picture a picture's (a pad
    that shows a picture takes a sound dropped on it for its soundtrack, and keeps the picture). */
struct Unplayable
{
    const char* name;
    const char* fileName;
    std::function<bool (const juce::File&)> writeForImport, spoil;
    juce::Point<int> playableRow;
};

const Unplayable unplayables[] = {
    // Overwritten or cut short on its disk after its import.
    { "SpoiltClip", "a-clap.wav", writeTone, [] (const juce::File& f) { return f.replaceWithText ("no longer a sound"); }, bassRow },
    { "BrokenShader", "a-broken.fs",
      [] (const juce::File& f) { return f.replaceWithText ("/*{ \"INPUTS\": [] }*/\nvoid main() { gl_FragColor = undeclaredColour; }"); },
      [] (const juce::File&) { return true; }, barsRow },
};

/** The skin is painted and the first pad shows the Default pack's kick. */
bool showsTheDefaultPack (const juce::Image& picture)
{
    const juce::Rectangle<int> face (170, 130, 80, 40);
    return picture.isValid() && picture.getWidth() == 1280 && countPixels (picture, skinBackground) > 1000
        && countPixels (picture, face, emptyPadFace) == 0 && countPixels (picture, face, juce::Colours::black) == 0;
}

/** An empty pad of the fifth column while the pane is open, and its face; the notification bar,
    once it shows, moves everything under it down by its height. */
const juce::Point<int> emptyPad { 897, 154 };
constexpr int barHeight = at1280::notificationBarHeight;
const juce::Rectangle<int> padUnderBar (846, 123 + barHeight, 102, 62);
const juce::Colour failedBorder (0xffd8574a);

/** Where the face names its media, above the word or the progress line under it. */
const juce::Rectangle<int> nameUnderBar (852, 165, 90, 20);

bool showsFailure (const juce::Image& picture)
{
    return picture.isValid() && countPixels (picture, padUnderBar, failedBorder) > 200;
}

/** The collection pane is open: the grid made room for it, and its fourth column's first pad is
    where the fifth's was. The notification bar, when it shows, moves them down by its height. */
bool showsThePane (const juce::Image& picture, int below)
{
    const juce::Rectangle<int> fourthColumnPad (753, 134 + below, 80, 40);
    return picture.isValid() && countPixels (picture, fourthColumnPad, emptyPadFace) < 100;
}

/** The pane lists the tracks of every pack: each row down to the window's foot names one. The
    list of packs above them has three rows; the library's list is filled as its query returns. */
bool listsTheTracks (const juce::Image& picture, int below)
{
    if (! showsThePane (picture, below))
        return false;
    for (int y = firstTrackRow.y + below; y < 780; y += 28)
        if (countLightPixels (picture, { 150, y - 8, 200, 16 }) < 10)
            return false;
    return true;
}

} // namespace skin_pad_face_test

using namespace skin_pad_face_test;

class SkinPadFace : public testing::TestWithParam<Unplayable>
{
};

TEST_P (SkinPadFace, APadWhoseMediaCannotBePlayedSaysSoUntilPlayableMediaTakesItsPlace)
{
    const auto& unplayable = GetParam();
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart, "  <VALUE name=\"Show Tooltips\" val=\"1\"/>\n");
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (showsTheDefaultPack (screen.waitForPicture (showsTheDefaultPack, packsInstalledWithinMs))) << "the Default pack never showed";
    ASSERT_TRUE (screen.settledPicture().isValid());
    const auto media = screen.getHome().folder.getChildFile (unplayable.fileName);
    ASSERT_TRUE (unplayable.writeForImport (media));

    screen.click (drawerImport.x, drawerImport.y);
    const auto chooser = screen.waitForWindowTitled ("Import Pack/Sample");
    ASSERT_NE (chooser, (Window) 0) << "the drawer's Import opened no chooser";
    screen.settledPictureOf (chooser);
    screen.xdotool ("search --onlyvisible --name 'Import Pack/Sample' mousemove --sync --window %1 " + juce::String (firstEntry.x) + " "
                    + juce::String (firstEntry.y) + " click --repeat 2 --delay 80 1");
    screen.restPointer();
    const auto doneShown = [] (const juce::Image& p) { return p.isValid() && countPixels (p, barArea, doneBar) > 10000; };
    const auto imported = screen.waitForPicture (doneShown, 120000);
    keepForInspection (imported, juce::String ("pad-face-imported-") + unplayable.name);
    ASSERT_TRUE (doneShown (imported)) << "the import was not told";

    // The bar moves the grid down: it is closed before the pane opens.
    screen.settledPicture();
    screen.click (noticeClose.x, noticeClose.y);
    screen.waitForPicture ([] (const juce::Image& p) { return p.isValid() && countPixels (p, barArea, doneBar) == 0; });
    // The bar fades while the drawer slides up into its room: a click before the drawer stands
    // still would land above its Collection entry.
    screen.settledPicture();
    screen.click (at1280::collectionX, at1280::collectionY);
    ASSERT_TRUE (showsThePane (screen.waitForPicture ([] (const juce::Image& p) { return showsThePane (p, 0); }), 0))
        << "the collection pane did not open";
    screen.settledPicture();
    screen.click (allPacksRow.x, allPacksRow.y);
    const auto listed = screen.waitForPicture ([] (const juce::Image& p) { return listsTheTracks (p, 0); });
    keepForInspection (listed, juce::String ("pad-face-listed-") + unplayable.name);
    ASSERT_TRUE (listsTheTracks (listed, 0)) << "the pane never listed the tracks of every pack";
    // The list slides into its place.
    screen.settledPicture();

    ASSERT_TRUE (unplayable.spoil (media));
    // The face names what it was given, in the place it has with or without the bar above.
    const auto named = [] (const juce::Image& p) { return countLightPixels (p, padUnderBar.translated (0, -barHeight)) + countLightPixels (p, padUnderBar) > 20; };
    ASSERT_TRUE (dropOnPad (screen, firstTrackRow, emptyPad));
    const auto dropped = screen.waitForPicture (named, 120000);
    keepForInspection (dropped, juce::String ("pad-face-dropped-") + unplayable.name);
    ASSERT_TRUE (named (dropped)) << "the file never reached the pad";
    // The pad says so once it is known, unpressed and with nothing showing its picture: a shader
    // once its trial in a copy of the program ends, slow to start under a sanitizer. The bar that
    // tells it fades in as the grid slides down under it, and a loaded program shows the pad's
    // border near its place before either has ended: the pad and the bar are measured once the
    // window stands still.
    const auto failed = screen.settledPictureShowing (showsFailure, 240000);
    ASSERT_TRUE (failed.isValid()) << "the window never stood still after the drop";
    keepForInspection (failed, juce::String ("pad-face-failed-") + unplayable.name);
    ASSERT_TRUE (showsFailure (failed)) << "the pad does not show that its media cannot be played";
    EXPECT_GT (countPixels (failed, barArea, failedBar), 10000) << "the notification bar does not tell it";
    expectLooksLikeReference (failed.getClippedImage (padUnderBar), juce::String ("pad-cannot-play-") + unplayable.name);

    // With tooltips on, the pointer resting on the pad shows why, below the pointer.
    const auto onPad = emptyPad.translated (0, barHeight);
    const auto belowPointer = juce::Rectangle<int> (onPad.x - 200, onPad.y + 8, 600, 60);
    // A click on the toolbar's title first: here, with no window manager, the toolkit shows no
    // tooltip after a drop until the window is clicked again.
    screen.click (103, 52);
    const auto beforeTip = screen.settledPicture();
    screen.xdotool ("mousemove --sync " + juce::String (onPad.x) + " " + juce::String (onPad.y));
    const auto tipShown = [&] (const juce::Image& p) {
        return p.isValid() && differingPixels (p.getClippedImage (belowPointer), beforeTip.getClippedImage (belowPointer)) > 300; };
    const auto tip = screen.waitForPicture (tipShown);
    keepForInspection (tip, juce::String ("pad-face-tooltip-") + unplayable.name);
    EXPECT_TRUE (tipShown (tip)) << "the pad shows no tooltip";
    screen.restPointer();

    // The collection pane, under the bar that tells what went wrong.
    const auto listedAgain = screen.waitForPicture ([] (const juce::Image& p) { return listsTheTracks (p, barHeight); });
    ASSERT_TRUE (listsTheTracks (listedAgain, barHeight)) << "the collection pane no longer lists the tracks under the bar";
    screen.settledPicture();
    // Loaded, the face names the new media and takes the pad's colour in place of an empty pad's.
    // While the pad takes it, the failure's word may go before the failed media's name does.
    const auto nameOfFailed = failed.getClippedImage (nameUnderBar);
    const auto renamed = [&] (const juce::Image& p) { return p.isValid() && differingPixels (p.getClippedImage (nameUnderBar), nameOfFailed) > 20; };
    const auto playable = [&] (const juce::Image& p) { return renamed (p) && ! showsFailure (p) && countPixels (p, padUnderBar, emptyPadFace) < 100; };
    ASSERT_TRUE (dropOnPad (screen, unplayable.playableRow.translated (0, barHeight), emptyPad.translated (0, barHeight)));
    const auto cleared = screen.waitForPicture (playable, 120000);
    keepForInspection (cleared, juce::String ("pad-face-cleared-") + unplayable.name);
    EXPECT_TRUE (renamed (cleared)) << "the playable media never reached the pad";
    EXPECT_FALSE (showsFailure (cleared)) << "the pad still shows a failure with playable media";
    EXPECT_LT (countPixels (cleared, padUnderBar, emptyPadFace), 100) << "the playable media never reached the pad";
}

INSTANTIATE_TEST_SUITE_P (Media, SkinPadFace, testing::ValuesIn (unplayables), [] (const auto& info) { return std::string (info.param.name); });
