/*
 * Runs the file watcher against real folders and compares its reports with the changes made. The
 * watcher reports on its own thread to a RecordingListener, where the test thread waits for an
 * expected number of reports. The fixture shuts the shared watcher down before and after each
 * test, so none inherits watches from another. Most tests add watches, start watching, change
 * files and then check the reports in order.
 */
#include "base/core/FileWatch.h"

#include <gmock/gmock.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <vector>

namespace file_watch_test
{

using Action = core::FileWatcher::Listener::Action;

// One call of handleFileAction, kept as a value so that whole sequences can be compared.
// oldFileName is filled only for moves in these tests.
struct Report
{
    int watchId;
    std::string directory;
    std::string fileName;
    Action action;
    std::string oldFileName;

    bool operator== (const Report&) const = default;
};

void PrintTo (const Report& r, std::ostream* os)
{
    *os << "{" << r.watchId << " " << r.directory << " " << r.fileName << " " << (int) r.action << " " << r.oldFileName << "}";
}

/** Records what the watcher's thread reports; the test thread waits on it. */
class RecordingListener : public core::FileWatcher::Listener
{
public:
    // Runs on the watcher's thread, so the lock is needed to share reports with the waiting test.
    void handleFileAction (int watchId, const std::string& directory, const std::string& fileName,
                           Action action, const std::string& oldFileName) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        reports.push_back ({ watchId, directory, fileName, action, oldFileName });
        changed.notify_all();
    }

    /** Waits (generously) until at least count reports arrived and returns them all. */
    std::vector<Report> waitFor (size_t count)
    {
        std::unique_lock<std::mutex> lock (mutex);
        // The predicate covers reports that arrived before the wait began. When the time runs out
        // the shorter list is still returned, so callers check the size or compare the whole list.
        changed.wait_for (lock, std::chrono::seconds (20), [&] { return reports.size() >= count; });
        return reports;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Report> reports;
};

void appendTo (const juce::File& file, const char* text)
{
    // Append mode creates a missing file, which gives an added and a modified report; on an
    // existing file only modified follows. The stream closes on return, so the text has been
    // written by then.
    std::ofstream out (file.getFullPathName().toStdString(), std::ios::app);
    out << text;
}

class FileWatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        core::FileWatch::shutdown();
        // Creates root as well, since createDirectory makes missing parents.
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override
    {
        // Must come before the deletion and before the listener member is destroyed; otherwise the
        // watcher could report the clean-up, or call a listener that is gone.
        core::FileWatch::shutdown();
        root.deleteRecursively();
    }

    // Only a free name is chosen here; SetUp creates the folder. It must be declared before
    // folder, which is built from it.
    juce::File root { juce::File::createTempFile ("filewatch") };
    // Non-ASCII on purpose: the path must reach the kernel as UTF-8.
    juce::File folder { root.getChildFile (juce::CharPointer_UTF8 ("Sh\xc3\xa4" "der \xe2\x9c\x93")) };
    RecordingListener listener;
};

TEST_F (FileWatchTest, ReportsCreatedChangedMovedAndDeletedFilesInOrder)
{
    const auto id = core::FileWatch::addDirectoryWatch (folder.getFullPathName(), &listener);
    ASSERT_GT (id, 0);

    // Changes made before watching starts are queued by the kernel and reported once it has started.
    appendTo (folder.getChildFile ("a.glsl"), "one");
    core::FileWatch::startWatching();
    // The kernel merges a change identical to the last unread one: wait before changing again.
    ASSERT_EQ (listener.waitFor (2).size(), 2u);
    appendTo (folder.getChildFile ("a.glsl"), "two");
    ASSERT_EQ (listener.waitFor (3).size(), 3u);
    // A rename within one watched folder is expected as a single moved report that carries the new
    // name and the old one.
    ASSERT_TRUE (folder.getChildFile ("a.glsl").moveFileTo (folder.getChildFile ("b.glsl")));
    ASSERT_TRUE (folder.getChildFile ("b.glsl").deleteFile());

    const auto directory = folder.getFullPathName().toStdString();
    const std::vector<Report> expected {
        { id, directory, "a.glsl", Action::added, "" },
        { id, directory, "a.glsl", Action::modified, "" },
        { id, directory, "a.glsl", Action::modified, "" },
        { id, directory, "b.glsl", Action::moved, "a.glsl" },
        { id, directory, "b.glsl", Action::deleted, "" },
    };
    EXPECT_EQ (listener.waitFor (expected.size()), expected);
}

TEST_F (FileWatchTest, MovesAcrossFoldersAreADeletionAndAnAddition)
{
    const auto other = root.getChildFile ("other");
    ASSERT_TRUE (other.createDirectory());
    const auto fromId = core::FileWatch::addDirectoryWatch (folder.getFullPathName(), &listener);
    const auto toId = core::FileWatch::addDirectoryWatch (other.getFullPathName(), &listener);
    ASSERT_GT (fromId, 0);
    ASSERT_GT (toId, 0);

    appendTo (folder.getChildFile ("x"), "x");
    core::FileWatch::startWatching();
    // The move leaves one watch and enters another, so each watch sees only its own half.
    ASSERT_TRUE (folder.getChildFile ("x").moveFileTo (other.getChildFile ("x")));

    const auto reports = listener.waitFor (4);
    ASSERT_EQ (reports.size(), 4u);
    // Reports 0 and 1 are the creation and the writing of "x"; the move makes the next two, with
    // the deletion first.
    EXPECT_EQ (reports[2], (Report { fromId, folder.getFullPathName().toStdString(), "x", Action::deleted, "" }));
    EXPECT_EQ (reports[3], (Report { toId, other.getFullPathName().toStdString(), "x", Action::added, "" }));
}

TEST_F (FileWatchTest, ARemovedWatchReportsNothingMore)
{
    const auto other = root.getChildFile ("other");
    ASSERT_TRUE (other.createDirectory());
    const auto removedId = core::FileWatch::addDirectoryWatch (folder.getFullPathName(), &listener);
    const auto keptId = core::FileWatch::addDirectoryWatch (other.getFullPathName(), &listener);
    core::FileWatch::startWatching();

    // Removed while the watcher is running, and before either file is written.
    core::FileWatch::removeWatch (removedId);
    appendTo (folder.getChildFile ("ignored"), "x");
    appendTo (other.getChildFile ("seen"), "x");

    // The kernel reports in order: anything from the removed watch would have come first.
    const auto reports = listener.waitFor (2);
    // Writing "seen" alone accounts for both, as added and modified.
    ASSERT_EQ (reports.size(), 2u);
    EXPECT_EQ (reports[0].watchId, keptId);
    EXPECT_EQ (reports[0].fileName, "seen");
}

TEST_F (FileWatchTest, RefusedWatchesGiveErrorCodes)
{
    const auto file = root.getChildFile ("plain");
    ASSERT_TRUE (file.create());

    EXPECT_EQ (core::FileWatch::addDirectoryWatch (root.getChildFile ("missing").getFullPathName(), &listener),
               core::FileWatcher::notFound);
    // An existing plain file is refused with the same code as a missing path, because only
    // directories can be watched.
    EXPECT_EQ (core::FileWatch::addDirectoryWatch (file.getFullPathName(), &listener), core::FileWatcher::notFound);
    // The first watch on the folder has to succeed, so that the identical second request is
    // refused as a duplicate.
    EXPECT_GT (core::FileWatch::addDirectoryWatch (folder.getFullPathName(), &listener), 0);
    EXPECT_EQ (core::FileWatch::addDirectoryWatch (folder.getFullPathName(), &listener),
               core::FileWatcher::alreadyWatched);
}

TEST_F (FileWatchTest, ShutdownTwiceIsHarmlessAndALaterUseMakesANewWatcher)
{
    ASSERT_NE (core::FileWatch::getWatcher(), nullptr);
    core::FileWatch::startWatching();
    core::FileWatch::shutdown();
    core::FileWatch::shutdown();
    // With the watcher shut down, removing an id must simply do nothing.
    core::FileWatch::removeWatch (1);

    const auto id = core::FileWatch::addDirectoryWatch (folder.getFullPathName(), &listener);
    ASSERT_GT (id, 0);
    core::FileWatch::startWatching();
    appendTo (folder.getChildFile ("after"), "x");
    // at throws when no report arrived in time, so the test fails cleanly instead of reading an
    // empty vector.
    EXPECT_EQ (listener.waitFor (1).at (0).fileName, "after");
}

} // namespace file_watch_test
