// Folder views and their lists over a real folder tree: links in circles, a folder that cannot be
// listed, names that are no valid UTF-8, filters, kinds and values.
#include "FakeBrowserSkin.h"

#include "samples/FilesViewListBoxComponent.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace files_view_test
{

/** Takes from this thread the right to read and search every folder whatever its permissions
    (root's CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH), so that a folder without permissions really
    cannot be listed; gives it back at the end. Capabilities belong to threads: the rest of the
    process keeps them. */
class ScopedFolderPermissionsApply
{
public:
    // Lowers only the effective set. The permitted set stays as it was, which is what allows the
    // destructor to raise the rights again.
    ScopedFolderPermissionsApply()
    {
        // When the rights cannot be read, applied stays false and the destructor leaves them
        // alone.
        if (syscall (SYS_capget, &header, saved) != 0)
            return;
        // Version 3 of this interface carries the capability bits in two 32-bit halves, hence two
        // elements. Both rights cleared here have numbers below 32 and so lie in the first.
        __user_cap_data_struct reduced[2] = { saved[0], saved[1] };
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        applied = syscall (SYS_capset, &header, reduced) == 0;
    }

    ~ScopedFolderPermissionsApply()
    {
        if (applied)
            syscall (SYS_capset, &header, saved);
    }

    // Also true for a thread that never had these rights, since clearing bits that are already
    // clear succeeds.
    bool applied = false;

private:
    // Thread id 0 means the calling thread, so the object must be destroyed on the thread that
    // made it.
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct saved[2] {};
};

/** A folder tree made with raw byte names:
    sub/, loop -> . , circleA -> circleB -> circleA, locked/ (no permissions, holding inner.wav),
    beat.wav (1 byte), half.wav (1536 bytes), clip.MP4, notes.txt, noext, script.m, .hidden.wav,
    Ünï.wav, and three names that are no UTF-8: an overlong "/", a lone FF byte and a surrogate. */
class FilesViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = test_support::createUniqueTempFolder ("calderwave-files-view-").getFullPathName().toStdString();
        makeFolder ("sub");
        makeFolder ("locked");
        // The inner file has to be made before the permissions are taken away: an ordinary user
        // could not create it afterwards.
        makeFile ("locked/inner.wav", 1);
        ::chmod ((root + "/locked").c_str(), 0);
        ::symlink (".", (root + "/loop").c_str());
        ::symlink ("circleB", (root + "/circleA").c_str());
        ::symlink ("circleA", (root + "/circleB").c_str());
        makeFile ("beat.wav", 1);
        // 1536 bytes is one and a half times 1024, so its size text cannot be a plain count of
        // whole kilobytes.
        makeFile ("half.wav", 1536);
        for (const auto* name : { "clip.MP4", "notes.txt", "noext", "script.m", ".hidden.wav", "\xc3\x9cn\xc3\xaf.wav",
                                  "over\xc0\xaf.wav", "lone\xff.wav" })
            makeFile (name, 3);
        makeFolder ("surrogate\xed\xa0\x80");
    }

    void TearDown() override
    {
        list.reset();
        // The toolkit's own recursive delete lists folders with raw names: the standard library's does not.
        std::filesystem::remove_all (root);
    }

    void makeFolder (const std::string& name) { ASSERT_EQ (::mkdir ((root + "/" + name).c_str(), 0755), 0) << name; }

    // Returns void because the fatal ASSERT macros can only be used in functions that return
    // nothing.
    void makeFile (const std::string& name, size_t size)
    {
        const auto fd = ::open ((root + "/" + name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE (fd, 0) << name;
        const std::string bytes (size, 'x');
        ASSERT_EQ (::write (fd, bytes.data(), size), (ssize_t) size);
        ::close (fd);
    }

    // Without a name this is the root with no slash at its end; path ("sub") adds "/sub" to it.
    juce::String path (const char* name = "") const { return juce::String::fromUTF8 ((root + (*name ? "/" : "") + name).c_str()); }

    /** The values of a key for every entry, folders first as listed. */
    std::vector<juce::String> column (const juce::String& key)
    {
        std::vector<juce::String> values;
        for (int row = 0; row < view.getNumFiles(); ++row)
            values.push_back (view.getValue (row, key));
        return values;
    }

    /** The names of the listed folders and files, each group sorted (the folder's own order is kept). */
    std::pair<std::set<juce::String>, std::set<juce::String>> foldersAndFiles()
    {
        // Sets make the comparison independent of the order in which the system lists a folder.
        // They also swallow duplicates, so a test that cares about those must check getNumFiles as
        // well.
        std::set<juce::String> folders, files;
        bool filesBegun = false;
        for (int row = 0; row < view.getNumFiles(); ++row)
        {
            const auto isFolder = view.getValue (row, "isFolder") == "1";
            EXPECT_FALSE (isFolder && filesBegun) << "folders come first";
            // Once a file has been seen this stays true, so a folder in any later row fails the
            // expectation above.
            filesBegun |= ! isFolder;
            (isFolder ? folders : files).insert (view.getValue (row, "fileName"));
        }
        return { folders, files };
    }

    // Gives -1 for a name that is not listed. A row number holds only for the current listing and
    // must be looked up again after the view changes.
    int rowOf (const juce::String& name)
    {
        for (int row = 0; row < view.getNumFiles(); ++row)
            if (view.getValue (row, "fileName") == name)
                return row;
        return -1;
    }

    std::string root;
    // Registers itself as the skin when constructed. Members are destroyed in reverse order, so
    // the list goes first, then the view, and the skin outlasts both.
    samples_test::FakeBrowserSkin skin;
    samples::FilesView view;
    std::unique_ptr<samples::FilesViewListBoxComponent> list;
};

} // namespace files_view_test

using namespace files_view_test;
using ::testing::ElementsAre;
using Names = std::set<juce::String>;

TEST_F (FilesViewTest, ListsFoldersThenMatchingFilesAndLeavesOutWhatNoTextCanName)
{
    // The last argument decides about hidden files: with false .hidden.wav is missing here, with
    // true it appears in the second listing below.
    view.setup (path(), "*.wav;*.txt", {}, true, false);
    const auto [folders, files] = foldersAndFiles();
    EXPECT_EQ (folders, (Names { "sub", "locked", "loop" })) << "links in a circle lead to no folder";
    EXPECT_EQ (files, (Names { "beat.wav", "half.wav", "notes.txt", juce::String::fromUTF8 ("\xc3\x9cn\xc3\xaf.wav") }));
    // Three folders and four files make 7, so no entry is listed twice behind the sets. The three
    // names that are no UTF-8 and both circle links are not counted.
    EXPECT_EQ (view.getNumFiles(), 7);

    view.setup (path(), "*.wav", {}, true, true);
    EXPECT_EQ (foldersAndFiles().second, (Names { "beat.wav", "half.wav", ".hidden.wav", juce::String::fromUTF8 ("\xc3\x9cn\xc3\xaf.wav") }));

    // Each of these filters consists of separators and blanks only, so splitting it leaves no
    // pattern. That must not be taken as "everything": the files vanish.
    for (const auto* filter : { "", ";", " ; , " })
    {
        view.setFilter (filter, true);
        EXPECT_TRUE (foldersAndFiles().second.empty()) << "no wildcard lists no file: '" << filter << "'";
    }
    view.setFilter ("*.mp4", true);
    EXPECT_TRUE (foldersAndFiles().second.empty()) << "wildcards are case-sensitive here";
    // A comma separates patterns just as the semicolon did above, and a pattern without a star
    // matches exactly that name.
    view.setFilter ("*.MP4,noext", true);
    EXPECT_EQ (foldersAndFiles().second, (Names { "clip.MP4", "noext" }));
}

TEST_F (FilesViewTest, LinkCirclesCanBeOpenedWithoutEnd)
{
    auto folder = path();
    // The system follows at most 40 links in one path: stay well inside that.
    for (int depth = 0; depth < 20; ++depth)
    {
        // Round 0 lists the root itself and round 19 a path with 19 "/loop" parts, all of them the
        // same real folder.
        view.setup (folder, "*.wav", {}, true, false);
        // Three folders and three visible .wav files make 6 at every depth. The message joins the
        // names so that a failure shows which entry is extra or absent.
        ASSERT_EQ (view.getNumFiles(), 6) << "depth " << depth << ": " << juce::StringArray (column ("fileName").data(), (int) column ("fileName").size()).joinIntoString (", ");
        // The path must grow by one "/loop" each round. If the view resolved the link, the path
        // would fall back to the root and the check on its ending would fail.
        folder = view.getFilePath (rowOf ("loop"));
        ASSERT_TRUE (folder.endsWith ("/loop"));
    }
}

TEST_F (FilesViewTest, AFolderThatCannotBeListedHasNoEntries)
{
    // As a local it lasts for the whole test body and gives the rights back even when a skip or a
    // failed assertion returns early, so TearDown already runs with the old rights.
    ScopedFolderPermissionsApply permissions;
    if (! permissions.applied)
        GTEST_SKIP() << "this thread's capabilities cannot be lowered, so every folder stays readable";
    // Asks the system directly first. Only when this fails does a count of 0 from the view show
    // how it treats an unreadable folder.
    auto* listing = ::opendir ((root + "/locked").c_str());
    if (listing != nullptr)
        ::closedir (listing);
    ASSERT_EQ (listing, nullptr) << "the folder must really be unreadable";

    view.setup (path ("locked"), "*.wav", {}, true, false);
    EXPECT_EQ (view.getNumFiles(), 0);
    EXPECT_EQ (view.getValue (0, "fileName"), "");

    // Its list says why it is empty.
    list = std::make_unique<samples::FilesViewListBoxComponent> (view);
    list->setCellTemplate ("<row text=\"{{fileName}}\"/>");
    list->setBounds (0, 0, 300, 400);
    list->attachToView();
    // The note is checked only after the posted messages have been delivered; the same wait
    // follows each change of folder below.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_TRUE (view.isFolderUnreadable());
    EXPECT_TRUE (list->getUnreadableNote().isVisible());
    // A visible note without any area would still show nothing, so its bounds are checked too.
    EXPECT_FALSE (list->getUnreadableNote().getBounds().isEmpty());

    // A folder that can be read, or none at all, needs no word.
    for (const auto& folder : { path ("sub"), path ("missing"), path ("beat.wav"), path() })
    {
        // The four cases are a readable folder, a path that does not exist, a file, and the root.
        // The root has to come last, because the final check looks for "locked" in its listing.
        view.setDirectory (folder, true);
        ASSERT_TRUE (test_support::runPostedMessages());
        EXPECT_FALSE (list->getUnreadableNote().isVisible()) << folder;
    }
    EXPECT_EQ (view.getValue (rowOf ("locked"), "isFolder"), "1") << "its parent still shows it";
}

TEST_F (FilesViewTest, ValuesOfEntries)
{
    view.setup (path(), "*.wav;*.MP4;noext;script.m", {}, true, false);
    const auto beat = rowOf ("beat.wav"), half = rowOf ("half.wav"), clip = rowOf ("clip.MP4"), noext = rowOf ("noext"),
               script = rowOf ("script.m"), sub = rowOf ("sub");
    // Checked before the rows are used: a -1 would only give empty values and hide which entry was
    // missing.
    ASSERT_TRUE (beat >= 0 && half >= 0 && clip >= 0 && noext >= 0 && script >= 0 && sub >= 0);

    EXPECT_EQ (view.getFilePath (beat), path ("beat.wav"));
    EXPECT_EQ (view.getValue (beat, "size"), "1 byte");
    // The expected text comes from the toolkit, so this does not depend on how it words or rounds
    // sizes.
    EXPECT_EQ (view.getValue (half, "size"), juce::File::descriptionOfSizeInBytes (1536));
    // On Linux the identifier is the file's inode number.
    EXPECT_EQ (view.getValue (beat, "id"), juce::String (juce::File (path ("beat.wav")).getFileIdentifier()));
    EXPECT_EQ (view.getValue (beat, "modificationTime"),
               juce::String (juce::File (path ("beat.wav")).getLastModificationTime().toMilliseconds()));

    // The order matters: flag k of a case below belongs to kind k here. For the clip, flags[1] is
    // "1" and kinds[1] is "isVideoFile". Each case therefore needs six flags.
    const char* const kinds[] = { "isFolder", "isVideoFile", "isAudioFile", "isLiveFile", "isPictureFile", "isSequenceFile" };
    const struct
    {
        int row;
        std::vector<juce::String> flags;
    } cases[] = {
        { sub, { "1", "0", "0", "0", "0", "0" } },
        { beat, { "0", "0", "1", "0", "0", "0" } },
        { clip, { "0", "1", "0", "0", "0", "0" } },   // kinds ignore case, as the import does
        { noext, { "0", "1", "1", "1", "1", "1" } },  // no extension: every kind
        { script, { "0", "0", "0", "0", "0", "0" } }, // ".m" is only part of ".mp4" and ".mid"
    };
    for (const auto& c : cases)
        for (size_t k = 0; k < std::size (kinds); ++k)
            EXPECT_EQ (view.getValue (c.row, kinds[k]), c.flags[k]) << view.getValue (c.row, "fileName") << " " << kinds[k];

    // An unknown key, the row just past the end and a negative row all give empty text instead of
    // failing.
    EXPECT_EQ (view.getValue (beat, "colour"), "");
    EXPECT_EQ (view.getValue (view.getNumFiles(), "fileName"), "");
    EXPECT_EQ (view.getValue (-1, "fileName"), "");
}

TEST_F (FilesViewTest, FolderTextsWithApplicationFunctions)
{
    // The placeholder is replaced before the text is used as a folder, so the view reports the
    // text of the drives and not the braces.
    view.setup ("{{APP_computerDrives}}", "*", {}, true, false);
    EXPECT_EQ (view.getDirectoryText(), samples::FilesView::computerDrives);
    juce::Array<juce::File> roots;
    juce::File::findFileSystemRoots (roots);
    ASSERT_EQ (view.getNumFiles(), roots.size());
    // The first root on Linux is "/", which has no name after its last slash; the path is what
    // identifies it.
    EXPECT_EQ (view.getValue (0, "fileName"), "");
    EXPECT_EQ (view.getFilePath (0), roots[0].getFullPathName());

    view.setDirectory ("{{APP_userMusicDirectory}}", true);
    EXPECT_EQ (view.getDirectoryText(), juce::File::getSpecialLocation (juce::File::userMusicDirectory).getFullPathName());

    // An unknown function, a relative path, a placeholder left open, a file and a missing folder
    // each list nothing.
    for (const auto& text : juce::StringArray { "{{APP_noSuchFunction}}/x", "relative/folder", "{{unclosed", path ("beat.wav"),
                                                path ("missing") })
    {
        view.setDirectory (text, true);
        EXPECT_EQ (view.getNumFiles(), 0) << text;
    }
    // The last text of the loop is still reported: a folder that lists nothing does not bring back
    // the one before.
    EXPECT_EQ (view.getDirectoryText(), path ("missing"));
}

TEST_F (FilesViewTest, ListShowsEntriesAndDragsTheirPaths)
{
    view.setup (path(), "*.wav", {}, true, false);
    list = std::make_unique<samples::FilesViewListBoxComponent> (view);
    // The text ends in the isFolder value, so a folder shows as "sub 1" and a file as "beat.wav
    // 0".
    list->setCellTemplate ("<row text=\"{{fileName}} {{isFolder}}\" onClick=\"open('{{filePath}}')\"/>");
    list->setBounds (0, 0, 300, 400);
    list->attachToView();
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_FALSE (list->getGrantAccessButton().isVisible());

    std::set<juce::String> shown;
    // A list box only has components for rows on screen, so the bounds set above must have room
    // for all of them. A row without a component is skipped here and then missed in the
    // comparison.
    for (int row = 0; row < list->getNumRows(); ++row)
        if (auto* fake = dynamic_cast<samples_test::FakeRow*> (list->getListBox().getComponentForRowNumber (row)))
            shown.insert (fake->text);
    EXPECT_EQ (shown, (Names { "sub 1", "locked 1", "loop 1", "beat.wav 0", "half.wav 0", juce::String::fromUTF8 ("\xc3\x9cn\xc3\xaf.wav 0") }));

    const auto beat = rowOf ("beat.wav"), half = rowOf ("half.wav");
    const auto looksChosen = [this] (int row) {
        auto* fake = dynamic_cast<samples_test::FakeRow*> (list->getListBox().getComponentForRowNumber (row));
        return fake != nullptr && fake->selected;
    };
    // The row for beat.wav is selected last because the checks of the selected path and value
    // below expect it.
    list->getListBox().selectRow (half);
    list->getListBox().selectRow (beat);
    EXPECT_TRUE (looksChosen (beat));
    EXPECT_FALSE (looksChosen (half)) << "the row chosen before still looks chosen";
    EXPECT_EQ (list->getSelectedFilePath(), path ("beat.wav"));
    EXPECT_EQ (list->getSelectedValue ("fileName"), "beat.wav");
    juce::SparseSet<int> rows;
    // Ranges leave out their end, so { beat, beat + 1 } is one row.
    rows.addRange ({ beat, beat + 1 });
    rows.addRange ({ half, half + 1 });
    const auto description = list->getDragSourceDescription (rows).toString();
    EXPECT_TRUE (description.startsWith ("filesystem|"));
    // What follows the bar is a list of paths with commas between them. Two rows give two parts as
    // long as no path itself holds a comma; their order is left open.
    EXPECT_EQ (juce::StringArray::fromTokens (description.fromFirstOccurrenceOf ("|", false, false), ",", {}).size(), 2);
    EXPECT_TRUE (description.contains (path ("beat.wav")) && description.contains (path ("half.wav")));

    // Calls the handler directly with a made-up single click without dragging, so the script is
    // recorded by the time the call returns.
    list->listBoxItemClicked (beat, juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                                      0.0f, list.get(), list.get(), juce::Time(), {}, juce::Time(), 1, false));
    // Exactly one script also shows that selecting the rows above ran none.
    ASSERT_EQ (skin.scripts.size(), 1u);
    EXPECT_EQ (skin.scripts[0].text, "open('" + path ("beat.wav") + "')");
    EXPECT_EQ (skin.scripts[0].sourceName, "FilesViewListBoxComponent");

    // The search field lists nothing else, and a new listing reaches the list.
    list->getSearchField().setText ("beat", true);
    // Made after the search text was entered, and its name does not contain "beat", so it would
    // stay out if that text narrowed the listing.
    makeFile ("later.wav", 1);
    view.refresh (true, true);
    ASSERT_TRUE (test_support::runPostedMessages());
    // The six entries from before and later.wav make 7, so the last row is number 6.
    EXPECT_EQ (list->getNumRows(), 7);
    EXPECT_NE (list->getListBox().getComponentForRowNumber (6), nullptr);
}
