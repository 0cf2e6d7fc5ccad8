// The collection pane's pack buttons as a performer uses them on the running program, with real
// pointer and key events: a new pack named in the question it asks, renamed in its details,
// exported to a pack archive and imported back through the drawer's Import, which says it worked;
// the playing pack copied, a track of the library shown in the file browser and deleted, the pack
// reset, an imported pack and the Default pack deleted, each asking where the library asks.
#include "tests/program/skin/SkinProgram.h"
#include "tests/program/skin/SkinSound.h"

namespace skin_collection_test
{

using namespace skin_program;

/** Where the collection pane's buttons are in the 1280 x 800 window once it is open. */
namespace pane
{
const juce::Point<int> newPack { 207, 174 }, packDetails { 333, 174 }, exportPack { 176, 240 }, copyPack { 240, 240 },
    resetPack { 304, 240 }, deletePack { 365, 240 }, revealTrack { 207, 276 }, deleteTrack { 333, 276 };
/** The library below the buttons: the Default pack's row, then the first of its tracks. */
const juce::Point<int> defaultPack { 272, 376 }, firstTrack { 272, 378 };
const juce::Rectangle<int> library (146, 300, 252, 480), firstTrackRow (146, 364, 252, 28), sixteenthTrack (150, 364 + 28 * 15 + 4, 244, 12);
} // namespace pane

const juce::Point<int> drawerImport { 70, at1280::menuBar + 438 };

/** Inside the other windows, from their top left corner: the details' name and the export
    chooser's Save button. */
namespace dialogs
{
const juce::Point<int> detailsName { 380, 37 }, saveButton { 545, 477 };
/** In a pack's details: the pack's name, and the caption above its short description. */
const juce::Rectangle<int> detailsNameArea (320, 18, 300, 40), descriptionCaption (160, 188, 120, 20);
/** The outline of a focused text field in a question's window. */
const juce::Colour focusedOutline (0xffbbbbff);
} // namespace dialogs

/** The bar under the toolbar, in the colour that tells something was done. */
const juce::Rectangle<int> barArea (0, at1280::menuBar + 58, 1280, 30);
const juce::Colour doneBar (0xff24412f);

/** Clicks inside another window of the program, found by its title, at a point of its own. */
void clickInWindow (ProgramScreen& screen, const juce::String& titleExpression, juce::Point<int> point, int clicks = 1)
{
    screen.xdotool ("search --onlyvisible --name '" + titleExpression + "' mousemove --sync --window %1 " + juce::String (point.x) + " "
                    + juce::String (point.y) + " click --repeat " + juce::String (clicks) + " --delay 80 1");
}

/** Waits until the text of the pane's first row, the loaded pack's name, looks different. */
juce::Image waitForAnotherPackName (ProgramScreen& screen, const juce::Image& before)
{
    return screen.waitForPicture ([&] (const juce::Image& p) {
        return p.isValid() && differingPixels (p.getClippedImage (at1280::packNameRow), before.getClippedImage (at1280::packNameRow)) > 20;
    });
}

/** Waits until the other window looks different from the picture: more pixels change than a text
    field's blinking caret does. */
void waitForDialogChange (ProgramScreen& screen, Window dialog, const juce::Image& before)
{
    for (const auto end = juce::Time::getMillisecondCounter() + 120000;
         differingPixels (captureWindow (screen.getDisplay(), dialog), before) <= caretPixels * 2 && juce::Time::getMillisecondCounter() < end;)
        juce::Thread::sleep (50);
}

/** The other window once only a caret blinks in it: three pictures in a row alike but for it. */
juce::Image settledDialog (ProgramScreen& screen, Window dialog)
{
    juce::Image last;
    for (int same = 0, attempt = 0; same < 3 && attempt < 300; ++attempt)
    {
        juce::Thread::sleep (150);
        const auto shown = captureWindow (screen.getDisplay(), dialog);
        same = shown.isValid() && last.isValid() && differingPixels (shown, last, 0) <= caretPixels ? same + 1 : 0;
        last = shown;
    }
    return last;
}

/** A pack archive is whole once its directory, written last, can be read. */
bool isWholeArchive (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;
    juce::ZipFile zip (file);
    return zip.getNumEntries() > 0;
}

/** An xdg-open of the test's own, first on the program's PATH: it writes its arguments, one a
    line, to a file beside it, and the file appears whole once it has. */
class FakeFileBrowser
{
public:
    FakeFileBrowser()
    {
        auto script = folder.getChildFile ("xdg-open");
        script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.partial\" && mv \"$0.partial\" \"$0.called\"\n", false, false, "\n");
        ::chmod (script.getFullPathName().toRawUTF8(), 0700);
    }

    ~FakeFileBrowser() { folder.deleteRecursively(); }

    /** What it was called with, once it was, within the deadline; else nothing. */
    juce::StringArray waitForArguments() const
    {
        const auto called = folder.getChildFile ("xdg-open.called");
        for (const auto end = juce::Time::getMillisecondCounter() + 120000; ! called.existsAsFile() && juce::Time::getMillisecondCounter() < end;)
            juce::Thread::sleep (50);
        return juce::StringArray::fromLines (called.loadFileAsString().trimEnd());
    }

private:
    juce::File folder = [] { auto f = juce::File::createTempFile ("browser"); f.createDirectory(); return f; }();
    test_support::ScopedEnvironment path { "PATH", (folder.getFullPathName() + ":" + juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin")).toRawUTF8() };
};

/** A pack archive of the test's own, as another performer exports one: a pack named Doomed whose
    one pad plays a second of tone. */
bool writeDoomedPack (const juce::File& archive)
{
    const auto tone = juce::File::createTempFile ("tone.wav");
    if (! skin_sound::writeTone (tone))
        return false;

    juce::ZipFile::Builder builder;
    const auto addText = [&] (const juce::String& name, const juce::String& text) {
        builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 9, name, juce::Time::getCurrentTime());
    };
    addText ("Pack.json", R"({"name":"Doomed","sessions":["2x2.json"]})");
    addText ("2x2.json", R"({"row_number":2,"column_number":2,"grids":[{"grid_type":0,"pads":[{"col":0,"line":0,"sampleName":"tone.wav"}]}]})");
    builder.addFile (tone, 0, "samples/tone.wav");

    archive.deleteFile();
    bool written = false;
    if (juce::FileOutputStream out (archive); out.openedOk())
        written = builder.writeToStream (out, nullptr);
    tone.deleteFile();
    return written;
}

/** Waits until the file is gone, or stays; whether it went. */
bool goesWithin (const juce::File& file, int timeoutMs = 60000)
{
    for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs; file.exists() && juce::Time::getMillisecondCounter() < end;)
        juce::Thread::sleep (50);
    return ! file.exists();
}

} // namespace skin_collection_test

using namespace skin_collection_test;

TEST (SkinCollection, ANewPackIsRenamedInItsDetailsExportedAndImportedBack)
{
    ProgramScreen screen (1280, 800);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (screen.settledPicture().isValid());
    const auto& home = screen.getHome();
    // Without the chooser's filter this would be the first entry, and not importable.
    home.folder.getChildFile ("a-notes.txt").replaceWithText ("not media");

    const auto paneOpen = openCollectionPane (screen);
    ASSERT_TRUE (paneOpen.isValid());

    // New pack: the question's field takes the keyboard as it opens.
    screen.click (pane::newPack.x, pane::newPack.y);
    const auto question = screen.waitForWindowTitled ("New pack");
    ASSERT_NE (question, (Window) 0) << "New pack asked nothing";
    const auto focused = [&] { return countPixels (captureWindow (screen.getDisplay(), question), dialogs::focusedOutline) > 100; };
    for (const auto end = juce::Time::getMillisecondCounter() + 120000; ! focused() && juce::Time::getMillisecondCounter() < end;)
        juce::Thread::sleep (50);
    ASSERT_TRUE (focused()) << "the name field of New pack never took the keyboard";
    screen.xdotool ("key ctrl+a type --delay 40 'Show pack'");
    screen.xdotool ("key Return");
    const auto created = waitForAnotherPackName (screen, paneOpen);
    keepForInspection (created, "collection-new-pack");

    // Its details: the name is edited in place and kept as it is typed.
    screen.click (pane::packDetails.x, pane::packDetails.y);
    const auto details = screen.waitForWindowTitled ("Pack");
    ASSERT_NE (details, (Window) 0) << "Pack details opened nothing";
    const auto detailsShown = screen.settledPictureOf (details);
    keepForInspection (detailsShown, "collection-pack-details");
    // Legible on the dialog's dark ground: the pack's name in white, the captions of its fields grey.
    EXPECT_GT (countLightPixels (detailsShown, dialogs::detailsNameArea), 300) << "the pack's name is dark on dark";
    EXPECT_GT (greyTextPixels (detailsShown, dialogs::descriptionCaption), 60) << "the Description caption is dark on dark";
    clickInWindow (screen, "^Pack$", dialogs::detailsName);
    waitForDialogChange (screen, details, detailsShown);
    screen.xdotool ("key ctrl+a type --delay 40 'Renamed show'");
    const auto typed = settledDialog (screen, details);
    // Escape closes the details once the name's field has gone: in the field it would undo the name.
    screen.xdotool ("key Return");
    waitForDialogChange (screen, details, typed);
    screen.xdotool ("key Escape");
    EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Pack")) << "Escape left the details open";
    screen.restPointer();
    waitForAnotherPackName (screen, created);

    // Export: the chooser proposes the pack's name in the home folder.
    screen.click (pane::exportPack.x, pane::exportPack.y);
    ASSERT_NE (screen.waitForWindowTitled ("Please choose save path"), (Window) 0) << "Export asked for no file";
    screen.settledPictureOf (screen.waitForWindowTitled ("Please choose save path"));
    clickInWindow (screen, "Please choose save path", dialogs::saveButton);
    screen.restPointer();
    const auto archive = home.folder.getChildFile ("Renamed show.zvkv");
    for (const auto end = juce::Time::getMillisecondCounter() + 120000; ! isWholeArchive (archive) && juce::Time::getMillisecondCounter() < end;)
        juce::Thread::sleep (100);
    ASSERT_TRUE (isWholeArchive (archive)) << "no pack archive was written as " << archive.getFullPathName();

    // The drawer's Import, as File › Import, lists the archive first, and says so once it is in
    // the library.
    screen.click (drawerImport.x, drawerImport.y);
    ASSERT_NE (screen.waitForWindowTitled ("Import Pack/Sample"), (Window) 0) << "the drawer's Import opened no chooser";
    // The home folder holds the archive and the folders "run" and "Videos".
    ASSERT_TRUE (openFirstEntryOfChooser (screen, "Import Pack/Sample", 3)) << "the chooser never listed the home folder";
    const auto doneShown = [] (const juce::Image& p) { return p.isValid() && countPixels (p, barArea, doneBar) > 10000; };
    const auto told = screen.waitForPicture (doneShown, 120000);
    keepForInspection (told, "collection-imported");
    ASSERT_TRUE (doneShown (told)) << "the import was not told in the notification bar";
    EXPECT_GT (countLightPixels (told, barArea), 200) << "the notification shows no text";

    screen.quit();
    const auto names = juce::StringArray::fromLines (home.queryLibrary ("SELECT name FROM samplePacks WHERE name LIKE 'Renamed show%' ORDER BY id;"));
    EXPECT_EQ (names.size(), 2) << "the library holds: " << names.joinIntoString (", ");
    EXPECT_EQ (names[0], "Renamed show");
}

TEST (SkinCollection, ThePlayingPackIsCopiedATrackDeletedAndThePackResetAfterAQuestion)
{
    const FakeFileBrowser browser;
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    const auto defaultPackPlays = [] (const juce::Image& p) { return p.isValid() && countPixels (p, { 170, 130, 80, 40 }, emptyPadFace) == 0
                                                                     && countPixels (p, skinBackground) > 1000; };
    ASSERT_TRUE (defaultPackPlays (screen.waitForPicture (defaultPackPlays, packsInstalledWithinMs))) << "the Default pack never showed";
    const auto paneOpen = openCollectionPane (screen);
    ASSERT_TRUE (paneOpen.isValid());

    // Copy: a copy of the playing pack joins the library's list.
    screen.click (pane::copyPack.x, pane::copyPack.y);
    const auto listChanged = [] (const juce::Image& before) {
        return [before] (const juce::Image& p) { return differingPixels (p.getClippedImage (pane::library), before.getClippedImage (pane::library)) > 100; }; };
    EXPECT_TRUE (listChanged (paneOpen) (screen.waitForPicture (listChanged (paneOpen)))) << "Copy added nothing to the library";

    // A track clicked in the library: Delete track asks, and removes it from the library.
    // The Default pack's sixteen tracks fill the list to the window's foot; one fewer, the last row is empty.
    const auto lastRowShown = [] (const juce::Image& p) { return countLightPixels (p, pane::sixteenthTrack) > 15; };
    screen.click (pane::defaultPack.x, pane::defaultPack.y);
    ASSERT_TRUE (lastRowShown (screen.waitForPicture (lastRowShown))) << "the Default pack's sixteen tracks are not listed";
    // The first track is where the pack's row was: clicked at once, the toolkit would take the two
    // clicks for a double click.
    screen.settledPicture();
    screen.click (pane::firstTrack.x, pane::firstTrack.y);
    // The track the buttons below act on looks chosen.
    const auto trackChosen = [] (const juce::Image& p) { return countPixels (p, pane::firstTrackRow, chosenRow) > 2000; };
    const auto chosen = screen.waitForPicture (trackChosen);
    keepForInspection (chosen, "collection-track-chosen");
    EXPECT_TRUE (trackChosen (chosen)) << "the clicked track does not look chosen";

    // Show track file: the file browser opens on the folder that holds the track's file.
    screen.click (pane::revealTrack.x, pane::revealTrack.y);
    const auto revealed = browser.waitForArguments();
    ASSERT_EQ (revealed.size(), 1) << "the file browser was called with: " << revealed.joinIntoString (" | ");
    EXPECT_TRUE (juce::File (revealed[0]).getChildFile ("bass A.wav").existsAsFile()) << revealed[0] << " does not hold the track";

    screen.click (pane::deleteTrack.x, pane::deleteTrack.y);
    const auto deleteQuestion = screen.waitForWindowTitled ("Delete sample track");
    ASSERT_NE (deleteQuestion, (Window) 0) << "Delete track asked nothing";
    screen.settledPictureOf (deleteQuestion);
    screen.answerYes (deleteQuestion);
    EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Delete sample track")) << "the question stayed";
    const auto fifteenTracks = screen.waitForPicture ([&] (const juce::Image& p) { return p.isValid() && ! lastRowShown (p); });
    keepForInspection (fifteenTracks, "collection-track-deleted");
    EXPECT_FALSE (lastRowShown (fifteenTracks)) << "the deleted track is still listed";

    // Reset asks first.
    screen.click (pane::resetPack.x, pane::resetPack.y);
    const auto resetQuestion = screen.waitForWindowTitled ("Reset pack ?");
    ASSERT_NE (resetQuestion, (Window) 0) << "Reset asked nothing";
    screen.settledPictureOf (resetQuestion);
    screen.answerYes (resetQuestion);
    ASSERT_TRUE (screen.waitUntilNoWindowTitled ("Reset pack ?")) << "the question stayed";

    // The pack as installed: its sixteen tracks again, the deleted one among them.
    const auto restored = screen.waitForPicture (lastRowShown, 120000);
    keepForInspection (restored, "collection-pack-reset");
    EXPECT_TRUE (lastRowShown (restored)) << "Reset did not bring the deleted track back";

    screen.quit();
    const auto& home = screen.getHome();
    EXPECT_EQ (home.queryLibrary ("SELECT count(*) FROM samplePacks WHERE name = 'Default copy';"), "1") << "no copy of the pack";
    EXPECT_EQ (home.queryLibrary ("SELECT count(*) FROM sampleTracks WHERE name = 'bass A';"), "1") << "the reset pack lacks the deleted track";
    EXPECT_NE (home.queryLibrary ("SELECT count(*) FROM samplePads JOIN sampleTracks ON samplePads.sampleTrackId = sampleTracks.id"
                                  " WHERE sampleTracks.name = 'bass A';"),
               "0") << "no pad of the reset pack plays the deleted track";
}


// Delete asks twice: whether the pack goes, then what becomes of its tracks. A pack the performer
// imported may take its files from disk with it; the program's own packs are never offered that,
// and keep the files it installed whatever the answer.
TEST (SkinCollection, ADeletedPackLeavesTheLibraryAndItsFilesTheDiskButTheDefaultPackKeepsItsFiles)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (defaultPackShown (screen));
    const auto& home = screen.getHome();
    const auto samples = home.getContentFolder().getChildFile ("Samples");
    ASSERT_TRUE (writeDoomedPack (home.folder.getChildFile ("Doomed.zvkv")));

    // File › Import takes the archive into the library, its files into a folder of its own, and
    // plays it.
    screen.click (100, 11);
    ASSERT_TRUE (screen.chooseFromMenu ({ 170, 37 })) << "the File menu never opened";
    // The home folder holds the archive and the folders "run" and "Videos".
    ASSERT_TRUE (openFirstEntryOfChooser (screen, "Import Pack/Sample", 3)) << "the chooser never listed the home folder";
    const auto doneShown = [] (const juce::Image& p) { return p.isValid() && countPixels (p, barArea, doneBar) > 10000; };
    ASSERT_TRUE (doneShown (screen.waitForPicture (doneShown, 120000))) << "the import was not told";
    const auto doomedFolder = samples.getChildFile ("Doomed");
    ASSERT_TRUE (doomedFolder.getChildFile ("samples/tone.wav").existsAsFile()) << "the import left no track file in " << doomedFolder.getFullPathName();
    screen.click (1262, 97);
    const auto barGone = [&] (const juce::Image& p) { return p.isValid() && ! doneShown (p); };
    ASSERT_TRUE (barGone (screen.waitForPicture (barGone))) << "the notification bar did not close";
    const auto doomedLoaded = openCollectionPane (screen);
    keepForInspection (doomedLoaded, "collection-doomed-loaded");
    ASSERT_TRUE (doomedLoaded.isValid());

    // Delete is asked about, then, answered Yes, asks about the pack's tracks: that question's
    // window, or none.
    const auto askAboutTracks = [&screen] (const char* pack) {
        screen.click (pane::deletePack.x, pane::deletePack.y);
        const auto sure = screen.waitForWindowTitled ("Delete pack");
        EXPECT_NE (sure, (Window) 0) << "Delete asked nothing of " << pack;
        if (sure == 0)
            return (Window) 0;
        screen.settledPictureOf (sure);
        screen.answerYes (sure);
        EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Delete pack")) << "the question stayed";
        const auto tracks = screen.waitForWindowTitled ("Delete tracks");
        EXPECT_NE (tracks, (Window) 0) << "Delete never asked about the tracks of " << pack;
        return tracks;
    };

    // Delete, on the pack that plays: asked, and then asked about its tracks, with three answers.
    const auto tracks = askAboutTracks ("the pack that plays");
    ASSERT_NE (tracks, (Window) 0);
    const auto threeAnswers = screen.settledPictureOf (tracks);
    keepForInspection (threeAnswers, "collection-delete-imported-tracks");
    // "Remove tracks from app only", "Delete tracks from disk" (right of the middle), "Keep tracks".
    screen.clickAboveBottomMiddle (tracks, 52);
    ASSERT_TRUE (screen.waitUntilNoWindowTitled ("Delete tracks")) << "the question about the tracks stayed";

    EXPECT_TRUE (goesWithin (doomedFolder)) << "the deleted pack's files stay in " << doomedFolder.getFullPathName();
    // The grid no longer plays it: the pane's first row says no pack is loaded.
    const auto packNameGone = waitForAnotherPackName (screen, doomedLoaded);
    keepForInspection (packNameGone, "collection-doomed-deleted");
    EXPECT_GT (differingPixels (packNameGone.getClippedImage (at1280::packNameRow), doomedLoaded.getClippedImage (at1280::packNameRow)), 20)
        << "the pane still names the deleted pack";

    // The Default pack, opened in the library, asked about in the same words: one answer fewer, no
    // "Delete tracks from disk". Its tracks leave the library with it; their files stay. Delete
    // acts on the pack the button above it names once the click has chosen it: before, with no
    // pack loaded, it acted on none and asked nothing.
    screen.click (pane::defaultPack.x, pane::defaultPack.y);
    const auto defaultChosen = [&] (const juce::Image& p) { return changedIn (p, packNameGone, at1280::playChosenPackButton); };
    ASSERT_TRUE (defaultChosen (screen.waitForPicture (defaultChosen))) << "the Default pack's row chose nothing";
    screen.settledPicture();
    const auto defaultTracks = askAboutTracks ("the Default pack");
    ASSERT_NE (defaultTracks, (Window) 0);
    const auto twoAnswers = screen.settledPictureOf (defaultTracks);
    keepForInspection (twoAnswers, "collection-delete-default-tracks");
    // The message is the same: only the buttons set the window's width.
    EXPECT_LT (twoAnswers.getWidth(), threeAnswers.getWidth() - 100) << "the Default pack's question offers as many answers as an imported pack's";
    // "Remove tracks from app", left of the middle.
    screen.clickAboveBottomMiddle (defaultTracks, -60);
    ASSERT_TRUE (screen.waitUntilNoWindowTitled ("Delete tracks")) << "the question about the tracks stayed";

    screen.quit();
    EXPECT_EQ (home.queryLibrary ("SELECT name FROM samplePacks ORDER BY name;"), "Visuals") << "the deleted packs are still in the library";
    EXPECT_EQ (home.queryLibrary ("SELECT count(*) FROM sampleTracks WHERE name IN ('tone', 'kick');"), "0") << "the deleted packs' tracks are still in the library";
    juce::Array<juce::File> kicks;
    samples.getChildFile ("_default packs").findChildFiles (kicks, juce::File::findFiles, true, "kick.wav");
    EXPECT_EQ (kicks.size(), 1) << "the Default pack's files were deleted with it";
}
