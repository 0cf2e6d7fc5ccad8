// Opening and creating the library file, its fixed rows and the name lookups, checked against the
// file itself with the sqlite3 shell.
#include "LibraryFixture.h"

#include "samples/DBInfo.h"
#include "samples/DatabaseItem.h"
#include "samples/LookupTables.h"
#include "samples/SamplePack.h"
#include "samples/Schema.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace samples_test;
using ::testing::HasSubstr;

namespace collection_test
{

class CollectionTest : public LibraryFixture
{
};

// Loads the rows with no condition and counts them, so the number comes through the library's own
// reading code and not through the shell.
int countRows (samples::Database& database, const juce::String& table)
{
    return database.getItems (table, {}).size();
}

} // namespace collection_test

using namespace collection_test;

TEST_F (CollectionTest, NewLibraryHasEveryTableAndFixedRow)
{
    auto& database = openLibrary();
    EXPECT_TRUE (database.isReady());
    EXPECT_EQ (libraryFile().getFileName(), "calderwave.marlowfendb");

    struct Expected
    {
        const char* table;
        int rows;
    };
    const Expected tables[] = { { "authors", 1 }, { "DBInfo", 1 }, { "effects", 4 }, { "sampleGenre", 1 },
                                { "sampleInstrument", 15 }, { "sampleKey", 25 }, { "samplePackColumns", 0 },
                                { "samplePads", 0 }, { "samplePacks", 0 }, { "samplePlayMode", 5 }, { "sampleSource", 6 },
                                { "sampleStyle", 1 }, { "sampleTracks", 0 }, { "sampleTracksUserTags", 0 },
                                { "sampleType", 4 }, { "sampleUserTags", 0 }, { "sessionRecordings", 0 },
                                { "sampleVideoCategory", 25 }, { "sampleGrids", 0 }, { "sampleSessions", 0 } };
    // Naming the table in the message matters here, since many tables share the expected counts 0
    // and 1.
    for (const auto& expected : tables)
        EXPECT_EQ (countRows (database, expected.table), expected.rows) << expected.table;

    // Fixed rows are looked up by id, and the ids do not all start at 1: "None" is instrument 0
    // and "Video Input" is category -1. Other rows and the lookups refer to these numbers, so a
    // shifted id is as wrong as a missing row.
    EXPECT_EQ (database.getItem ("sampleInstrument", 0)->getValue ("name").toString(), "None");
    EXPECT_EQ (database.getItem ("sampleVideoCategory", -1)->getValue ("name").toString(), "Video Input");
    EXPECT_EQ (database.getItem ("sampleKey", 24)->getValue ("name").toString(), "Bm");
    EXPECT_EQ (database.getItem ("effects", 2)->getValue ("name").toString(), "FLANGUS");
    EXPECT_EQ (database.getItem ("authors", 0)->getValue ("name").toString(), "");

    samples::DBInfo info (database.getItem ("DBInfo", 1));
    EXPECT_EQ (info.getAppVersion(), "1.2.3 (64bits)");
    EXPECT_EQ (info.getSchemaVersion(), 14);
    EXPECT_EQ (info.getLastLoadedPackId(), -1);
    // The difference is taken without its sign, so the stored time may lie up to ten minutes
    // (600000 ms) before or after now. That leaves room for a slow run and still catches a time
    // stored in seconds.
    EXPECT_LE (std::abs (info.getCreationTime().toMilliseconds() - juce::Time::currentTimeMillis()), 600000);
}

TEST_F (CollectionTest, NewLibraryPassesTheShellsChecks)
{
    openLibrary();
    // The shell is a process of its own, so the library is closed before its file is read from
    // outside.
    samples::Collection::getInstance()->closeDatabase();

    const auto schema = runSqliteShell (libraryFile(), ".schema\n");
    // SQLite keeps the text of a CREATE TABLE statement and .schema prints it back, so each
    // statement can be searched for word for word.
    for (const auto& statement : samples::Schema::getCreateStatements())
        EXPECT_THAT (schema.toStdString(), HasSubstr (statement.toStdString()));

    // Two tables written out as the file format has them.
    EXPECT_THAT (schema.toStdString(), HasSubstr ("CREATE TABLE DBInfo (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,appVersion text NOT NULL,schemaVersion integer NOT NULL,creationTime integer NOT NULL,lastLoadedPackId integer);"));
    // The loop above compares the file with Schema itself and would follow any edit made there.
    // These literals do not: they fail when Schema changes the layout of a table that existing
    // files already have.
    EXPECT_THAT (schema.toStdString(), HasSubstr ("CREATE TABLE sampleGrids (id integer PRIMARY KEY NOT NULL,sampleSessionId integer NOT NULL,gridType integer DEFAULT(0),FOREIGN KEY (sampleSessionId) REFERENCES sampleSessions (id) ON DELETE CASCADE);"));

    EXPECT_EQ (runSqliteShell (libraryFile(), "PRAGMA integrity_check;\n").trim(), "ok");
    EXPECT_EQ (runSqliteShell (libraryFile(), "PRAGMA foreign_key_check;\n").trim(), "");
    // The first statement prints nothing because of LIMIT 0; the second counts the table's
    // columns. The trimmed output is therefore the bare number.
    EXPECT_EQ (runSqliteShell (libraryFile(), "SELECT name FROM sampleTracks LIMIT 0;\nSELECT count(*) FROM pragma_table_info('sampleTracks');\n").trim(), "40");
}

TEST_F (CollectionTest, SisterProductLibraryLeavesOutVideoColumns)
{
    samples::LibraryEnvironment environment = samples::getEnvironment();
    // The flag has to be set before the library opens, because it decides both the file's name and
    // the columns that are created.
    environment.videoProduct = false;
    samples::setEnvironment (environment);

    auto& database = openLibrary();
    EXPECT_EQ (libraryFile().getFileName(), "marlowfen.marlowfendb");
    samples::Collection::getInstance()->closeDatabase();
    // The tracks table has 40 columns in the video product and 26 here, so 14 are left out. The
    // category table is not made at all, which is why sqlite_master has no row for it further
    // down.
    EXPECT_EQ (runSqliteShell (libraryFile(), "SELECT count(*) FROM pragma_table_info('sampleTracks');\n").trim(), "26");
    EXPECT_EQ (runSqliteShell (libraryFile(), "SELECT count(*) FROM pragma_table_info('sampleSessions');\n").trim(), "10");
    EXPECT_EQ (runSqliteShell (libraryFile(), "SELECT count(*) FROM sqlite_master WHERE name='sampleVideoCategory';\n").trim(), "0");
    juce::ignoreUnused (database);
}

TEST_F (CollectionTest, UnreadableFileIsKeptAndCopiedAside)
{
    const auto file = libraryFile();
    const juce::String junk ("this is not a database, but somebody's library all the same");
    // The text is put in place before the first open, so the library finds a file under its name
    // and has to judge it instead of creating a new one.
    file.replaceWithText (junk);

    auto* collection = samples::Collection::getInstance();
    EXPECT_EQ (collection->open(), samples::Collection::OpenResult::unreadable);
    // An unreadable file and a locked one are different outcomes: this one must not look as if
    // another running copy held it.
    EXPECT_FALSE (collection->isLocked());
    EXPECT_THAT (collection->getOpenError().toStdString(), HasSubstr ("could not be read"));

    EXPECT_EQ (file.loadFileAsString(), junk) << "the library never replaces itself";
    // The copy sits beside the library under the same name with the extension .bak and has to hold
    // the same bytes.
    EXPECT_EQ (file.withFileExtension (".bak").loadFileAsString(), junk);
}

TEST_F (CollectionTest, FileWithoutInformationRowIsKept)
{
    openLibrary();
    samples::Collection::getInstance()->closeDatabase();
    // Only the single DBInfo row goes. The file stays a valid SQLite database with all its other
    // tables, so the open has to notice the missing row itself.
    runSqliteShell (libraryFile(), "DELETE FROM DBInfo;\n");
    // Measured after the shell's deletion, so that a difference later on can only come from the
    // failed open.
    const auto before = libraryFile().getSize();

    EXPECT_EQ (samples::Collection::getInstance()->open(), samples::Collection::OpenResult::unreadable);
    // A failed open is followed by a close as well, before the size is taken and the shell reads
    // the file.
    samples::Collection::getInstance()->closeDatabase();
    EXPECT_EQ (libraryFile().getSize(), before);
    // The 25 keys are still there, so the refused file was not emptied or made anew with its size
    // unchanged.
    EXPECT_EQ (runSqliteShell (libraryFile(), "SELECT count(*) FROM sampleKey;\n").trim(), "25");
}

TEST_F (CollectionTest, NameLookups)
{
    auto& database = openLibrary();
    auto* collection = samples::Collection::getInstance();

    EXPECT_EQ (collection->getSampleTypeId ("user"), 1);
    EXPECT_EQ (collection->getSampleTypeId ("sound"), 2);
    EXPECT_EQ (collection->getSampleTypeId ("drum"), 3);

    // Asking for an unknown author adds a row: a new library holds only the author with id 0 and
    // an empty name, so "Ada" gets an id above 0. The second call must find that row and not add
    // another.
    const auto author = collection->getAuthorId ("Ada");
    EXPECT_GT (author, 0);
    EXPECT_EQ (collection->getAuthorId ("Ada"), author);
    EXPECT_EQ (collection->getAuthorName ((int) author), "Ada");
    EXPECT_EQ (collection->getAuthorName (-1), "");

    // The stored name is "DELAY", so the lookup by name ignores case, while the way back from the
    // id gives the stored spelling.
    const auto delay = collection->getEffectId ("Delay");
    EXPECT_EQ (delay, 1);
    EXPECT_EQ (collection->getEffectName (delay), "DELAY");
    EXPECT_EQ (collection->getSampleKeyName (4), "D#");
    // An id without a row gives an empty name and no error. The same holds for instrument -1,
    // although -1 is a real id among the video categories.
    EXPECT_EQ (collection->getSampleKeyName (99), "");
    EXPECT_EQ (collection->getSampleInstrumentName (-1), "");
    EXPECT_EQ (collection->getSampleVideoCategoryName (1), "Background");
    juce::ignoreUnused (database);
}

TEST_F (CollectionTest, FailedLookupIsTriedAgain)
{
    auto* collection = samples::Collection::getInstance();
    // With no library open the lookup gives -1. That answer must not be remembered: if it were,
    // the same name would still give -1 once the library is open.
    EXPECT_EQ (collection->getAuthorId ("Before Opening"), -1);
    openLibrary();
    EXPECT_GT (collection->getAuthorId ("Before Opening"), 0);
}

TEST_F (CollectionTest, HostileNamesAreStoredAndReadBackExactly)
{
    auto& database = openLibrary();
    auto* collection = samples::Collection::getInstance();

    juce::String emoji;
    // Each round adds two characters of four bytes each, 8 bytes in all, so the loop ends after
    // 512 rounds at exactly 4096 bytes.
    while (emoji.getNumBytesAsUTF8() < 4096)
        emoji << juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9\xf0\x9f\xa5\x81");

    const juce::String names[] = {
        "Kit \"Deluxe\"", "it's", "'); DROP TABLE samplePacks; --", "\"); DROP TABLE samplePacks; --",
        juce::String::fromUTF8 ("before\0after", 12), emoji, "%DEFAULTSAMPLEPACKSPATH%/../..", "?", "NULL"
    };

    for (const auto& name : names)
    {
        // Each name takes several ways through the library: stored and read back through
        // SamplePack, found again by value with findId, and entered as an author through the
        // lookup that adds missing names. An error in quoting on any one of them shows as a
        // changed name or a wrong id.
        const auto packId = database.insertOrFail ("samplePacks", { { "name", name } });
        ASSERT_NE (packId, -1) << name;
        samples::SamplePack pack (database.getSamplePack (packId));
        EXPECT_EQ (pack.getName(), name);
        EXPECT_EQ (database.findId ("samplePacks", { { "name", name } }), packId);

        const auto authorId = collection->getAuthorId (name);
        ASSERT_GT (authorId, 0);
        EXPECT_EQ (database.getItem ("authors", authorId)->getValue ("name").toString(), name);
    }

    // One row for each name also shows that the table outlived the names that contain DROP TABLE.
    EXPECT_EQ (database.getItems ("samplePacks", {}).size(), (int) std::size (names));
    // The name at index 2 already belongs to a pack, so the first free name is the same text with
    // " (1)" behind it. The check for taken names has to cope with the quote in it too.
    EXPECT_EQ (database.makeUniqueName ("samplePacks", names[2]), names[2] + " (1)");
}

TEST_F (CollectionTest, NamesOutsideTheSchemaNeverReachSql)
{
    auto& database = openLibrary();
    // SQL can bind values as parameters but not the names of tables and columns, so those have to
    // be refused when the schema does not know them. The calls try each place a name can go:
    // table, inserted column, condition column and sort column.
    EXPECT_EQ (database.insertOrFail ("samplePacks; DROP TABLE samplePads", { { "name", "x" } }), -1);
    EXPECT_EQ (database.insertOrFail ("samplePacks", { { "name) VALUES ('x'); --", "x" } }), -1);
    EXPECT_FALSE (database.update ("samplePacks", { { "name", "y" } }, { { "1=1 OR id", 1 } }));
    EXPECT_TRUE (database.getItems ("samplePacks", {}, "name; DROP TABLE samplePads").isEmpty());
    // The database still answers after the refused calls.
    EXPECT_EQ (countRows (database, "samplePlayMode"), 5);
}

TEST_F (CollectionTest, SecondProcessIsRefusedAtOnce)
{
    // This process keeps the library open while the child below tries to open the same file.
    openLibrary();
    juce::StringPairArray environment;
    environment.set ("CALDERWAVE_SAMPLES_OPEN", libraryFile().getFullPathName());
    juce::String output;
    EXPECT_EQ (runChildTest ("SecondProcess.DISABLED_OpensTheLibrary", environment, &output), 0) << output;
    // An exit code of 0 could also mean that the filter matched no test, so the word printed by
    // the child proves that it really got as far as the open.
    EXPECT_THAT (output.toStdString(), HasSubstr ("LOCKED"));
    // The refused copy must not disturb the one that holds the library: it still reads all 25
    // keys.
    EXPECT_EQ (samples::Collection::getInstance()->getDatabase()->getItems ("sampleKey", {}).size(), 25);
}

// Run by SecondProcessIsRefusedAtOnce as a second running copy of the program.
TEST (SecondProcess, DISABLED_OpensTheLibrary)
{
    // The DISABLED_ prefix keeps this test out of ordinary runs. Started by hand without the
    // variable, it stops here and does not touch a library.
    const auto path = juce::SystemStats::getEnvironmentVariable ("CALDERWAVE_SAMPLES_OPEN", {});
    ASSERT_TRUE (path.isNotEmpty()) << "run by another test";

    samples::LibraryEnvironment environment;
    // The child gets only the path of the library file and takes the file's folder as its user
    // content folder, so it arrives at the same file.
    environment.userContentDirectory = juce::File (path).getParentDirectory();
    samples::setEnvironment (environment);
    auto* collection = samples::Collection::getInstance();
    const auto result = collection->open();
    EXPECT_EQ (result, samples::Collection::OpenResult::locked);
    EXPECT_TRUE (collection->isLocked());
    std::cout << (result == samples::Collection::OpenResult::locked ? "LOCKED" : "OPENED") << std::endl;
    // A plain TEST has no fixture to tear the instance down, so it is deleted here.
    samples::Collection::deleteInstance();
}

TEST_F (CollectionTest, OpeningTheOpenLibraryAgainKeepsItsDatabase)
{
    // A session's rows listen to the open database: a second open must not replace it under them.
    auto* collection = samples::Collection::getInstance();
    ASSERT_EQ (collection->open(), samples::Collection::OpenResult::ready);
    auto* database = collection->getDatabase();

    EXPECT_EQ (collection->open(), samples::Collection::OpenResult::ready);
    // The pointers themselves are compared: a database opened anew with the same contents would
    // still leave the listeners attached to the old one.
    EXPECT_EQ (collection->getDatabase(), database);
}

TEST_F (CollectionTest, FailedCreationLeavesNoLibraryBehind)
{
    auto environment = samples::getEnvironment();
    environment.getEffectNames = [] { return juce::StringArray { "DELAY", "DELAY" }; }; // breaks UNIQUE
    samples::setEnvironment (environment);

    auto* collection = samples::Collection::getInstance();
    EXPECT_EQ (collection->open(), samples::Collection::OpenResult::unreadable);
    EXPECT_THAT (collection->getOpenError().toStdString(), HasSubstr ("could not be created"));
    // A half-made file would be taken for an existing library at the next start, so a failed
    // creation has to leave nothing under that name.
    EXPECT_FALSE (libraryFile().exists());
}

// Run by the tests below as another running copy of the program.
TEST (LibraryChild, DISABLED_Opens)
{
    // The parent describes the child's task in environment variables. Without them the folder
    // stays an empty File, and the test stops before it runs anything.
    const auto child = LibraryChild::fromEnvironment();
    ASSERT_NE (child.folder, juce::File()) << "run by another test";
    child.runHere();
}

namespace collection_test
{
// Looks only at files directly in the folder and skips names that begin with a dot, so a hidden
// leftover does not count. The names are sorted because the file system gives them in no fixed
// order, and callers compare the whole list.
juce::StringArray visibleFiles (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
        if (! file.getFileName().startsWithChar ('.'))
            names.add (file.getFileName());
    names.sort (false);
    return names;
}
} // namespace collection_test

TEST_F (CollectionTest, CreationThatCannotWriteLeavesNoLibrary)
{
    // A full disk, as a file-size limit: the tables never reach the file.
    LibraryChild child;
    child.folder = folder;
    // The limit is given to a child process, so this one can still write the library in full at
    // the end of the test.
    child.fileSizeLimit = 8192;
    juce::String output;
    child.run (&output);
    EXPECT_THAT (output.toStdString(), HasSubstr ("RESULT=unreadable"));
    EXPECT_THAT (output.toStdString(), HasSubstr ("could not be created"));
    EXPECT_FALSE (libraryFile().exists());

    // Room again: the next start makes the library.
    EXPECT_EQ (samples::Collection::getInstance()->open(), samples::Collection::OpenResult::ready);
}

TEST_F (CollectionTest, CopyKilledWhileCreatingLeavesNothingLaterStartsRefuse)
{
    LibraryChild child;
    child.folder = folder;
    child.dieInCreation = folder.getChildFile ("killed-in-creation");
    child.run();
    // The child creates this file when it reaches the point where it dies. Without the check a
    // child that failed earlier would let the test pass without testing anything.
    ASSERT_TRUE (child.dieInCreation.existsAsFile()) << "the child died inside the creation";
    child.dieInCreation.deleteFile();
    // A killed process cannot clean up after itself, so an unfinished library must never have
    // stood under the final name.
    EXPECT_FALSE (libraryFile().exists());

    auto& database = openLibrary();
    EXPECT_EQ (database.getItems ("sampleKey", {}).size(), 25);
    EXPECT_EQ (visibleFiles (folder), juce::StringArray { libraryFile().getFileName() }) << "no copy set aside";
}

TEST_F (CollectionTest, CopiesStartingTogetherOnAFirstRunShareOneLibrary)
{
    // Each round several copies find no library at the same moment; one makes it and keeps
    // writing to it, the others are told it is held, and none deletes it.
    const auto gate = folder.getChildFile ("gate");
    // The winner holds the library until this file appears, so the two files mark the start and
    // the end of each round.
    const auto release = folder.getChildFile ("release");
    ASSERT_TRUE (gate.create());
    constexpr int copies = 8;

    for (int round = 0; round < 6; ++round)
    {
        libraryFile().deleteFile();
        // A release file left from the round before would let the new winner go before the others
        // have tried.
        release.deleteFile();
        const auto gateFd = ::open (gate.getFullPathName().toRawUTF8(), O_RDONLY);
        // The exclusive lock is taken before the first child starts and dropped after the last one
        // has, so that they set off together and not in the order they were launched.
        ASSERT_EQ (::flock (gateFd, LOCK_EX), 0);

        juce::OwnedArray<juce::ChildProcess> processes;
        for (int n = 0; n < copies; ++n)
        {
            LibraryChild child;
            child.folder = folder;
            // The name is the round and the copy's number, such as "2-5". It marks the child's
            // result file and the authors it writes, so a result can be traced to its process.
            child.name = juce::String (round) + "-" + juce::String (n);
            child.gate = gate;
            child.release = release;
            folder.getChildFile ("result-" + child.name).deleteFile();
            ASSERT_TRUE (processes.add (new juce::ChildProcess())->start (child.command()));
        }
        ::flock (gateFd, LOCK_UN);
        ::close (gateFd);

        const auto resultOf = [&] (int n) { return folder.getChildFile ("result-" + juce::String (round) + "-" + juce::String (n)); };
        const auto allAnswered = [&]
        {
            for (int n = 0; n < copies; ++n)
                if (! resultOf (n).existsAsFile())
                    return false;
            return true;
        };
        // Waits at most 6000 times 10 ms, one minute, and stops early once each copy has written
        // its result.
        for (int wait = 0; wait < 6000 && ! allAnswered(); ++wait)
            juce::Thread::sleep (10);
        ASSERT_TRUE (allAnswered());
        // The release must come after all the answers. Let go earlier, the winner could close the
        // library while a slow copy is still starting, and that copy would then open it rightly
        // and count as a second winner.
        ASSERT_TRUE (release.create());
        for (auto* process : processes)
            EXPECT_TRUE (process->waitForProcessToFinish (60000));

        juce::StringArray winners;
        for (int n = 0; n < copies; ++n)
        {
            const auto result = resultOf (n).loadFileAsString();
            if (result.contains ("RESULT=ready"))
                winners.add (juce::String (round) + "-" + juce::String (n));
            else
                EXPECT_THAT (result.toStdString(), HasSubstr ("RESULT=locked"));
        }
        ASSERT_EQ (winners.size(), 1) << "round " << round;
        // The winner writes one author at first and another later. Both must be in the file now
        // under the library's name: had another copy deleted or replaced it in between, the later
        // row would have gone into a file that is no longer there.
        EXPECT_EQ (runSqliteShell (libraryFile(), "SELECT group_concat(name, '|') FROM authors WHERE name LIKE 'written%';\n").trim(),
                   "written by " + winners[0] + "|written later by " + winners[0])
            << "the library the winner wrote to is the one in place";
    }
}

TEST_F (CollectionTest, LibraryThatCannotBeWrittenOpensForReadingAndSaysSo)
{
    openLibrary();
    samples::Collection::getInstance()->closeDatabase();
    const auto file = libraryFile();

    struct Case
    {
        const char* what;
        int folderMode, fileMode;
    };
    // Each case blocks one thing only. Mode 0555 on the folder allows no new files beside a
    // writable library, and mode 0444 protects the file itself in an open folder. Either one must
    // be enough for the read-only result.
    for (const auto& c : { Case { "read-only folder", 0555, 0666 }, Case { "read-only file", 0777, 0444 } })
    {
        ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), (mode_t) c.folderMode), 0);
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), (mode_t) c.fileMode), 0);

        LibraryChild child;
        child.folder = folder;
        // Permission bits do not hold back root, so the child has to run without privileges for
        // the modes to count.
        child.unprivileged = true;
        juce::String output;
        child.run (&output);
        EXPECT_THAT (output.toStdString(), HasSubstr ("RESULT=readOnly")) << c.what;
        EXPECT_THAT (output.toStdString(), HasSubstr ("can only be read")) << c.what;
        // The child's attempt to write gives -1, the value insertOrFail returns for a row that was
        // not stored.
        EXPECT_THAT (output.toStdString(), HasSubstr ("WRITE=-1")) << c.what;
    }
    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
    // The only author is the fixed one with the empty name, so neither child got a row into the
    // file.
    EXPECT_EQ (runSqliteShell (file, "SELECT count(*) FROM authors;\n").trim(), "1");
}

TEST_F (CollectionTest, CopyThatCouldNotBeKeptIsNotClaimed)
{
    juce::MemoryBlock junk;
    // The file is 64 KiB and the child may write only 16 KiB, so a full copy cannot succeed. The
    // original is written here, by a process without the limit.
    junk.setSize (64 * 1024);
    junk.fillWith (0x5a);
    ASSERT_TRUE (libraryFile().replaceWithData (junk.getData(), junk.getSize()));

    LibraryChild child;
    child.folder = folder;
    child.fileSizeLimit = 16 * 1024; // no room for the copy
    juce::String output;
    child.run (&output);
    EXPECT_THAT (output.toStdString(), HasSubstr ("RESULT=unreadable"));
    EXPECT_THAT (output.toStdString(), HasSubstr ("no copy could be kept"));
    EXPECT_THAT (output.toStdString(), ::testing::Not (HasSubstr ("a copy was kept")));

    juce::MemoryBlock after;
    ASSERT_TRUE (libraryFile().loadFileAsData (after));
    // The whole contents are compared, since a failed copy must not cost the only one there is.
    EXPECT_EQ (after, junk);
}

TEST_F (CollectionTest, ALibraryChangedBehindItsBackSinceItsCleanCloseIsCheckedAtOpen)
{
    // Only a library left as its clean close left it skips the check of every page. However its last
    // page was damaged since, even with the modification time set back or the file replaced by a
    // damaged copy, the open finds it.
    enum class Damage { inPlace, timeSetBack, replacedByACopy };
    for (const auto damage : { Damage::inPlace, Damage::timeSetBack, Damage::replacedByACopy })
    {
        SCOPED_TRACE ((int) damage);
        auto* collection = samples::Collection::getInstance();
        auto& database = openLibrary();
        for (int i = 0; i < 300; ++i)
            ASSERT_NE (database.insertOrFail ("authors", { { "name", "Author " + juce::String (i) + juce::String::repeatedString ("x", 60) } }), -1);
        collection->closeDatabase();
        const auto file = libraryFile();
        struct stat closed {};
        // The times are taken right after the close, to be put back once the page is damaged.
        ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &closed), 0);

        // Untouched, it opens as it was; while open, no mark says it was closed.
        ASSERT_EQ (collection->open(), samples::Collection::OpenResult::ready);
        const auto marks = file.getParentDirectory().findChildFiles (juce::File::findFiles, false, file.getFileName() + "-*");
        EXPECT_TRUE (marks.isEmpty()) << marks[0].getFullPathName();
        collection->closeDatabase();

        const auto pageSize = runSqliteShell (file, "PRAGMA page_size;\n").trim().getLargeIntValue();
        // For a replacement the damage goes into a copy beside the library, which is moved over it
        // afterwards. The path is then the same but the file behind it is another one.
        const auto target = damage == Damage::replacedByACopy ? file.getSiblingFile ("copy") : file;
        if (damage == Damage::replacedByACopy)
            ASSERT_TRUE (file.copyFileTo (target));
        {
            // A FileOutputStream opens an existing file without emptying it, so the bytes are
            // changed in place and the size stays the same. The block ends before the times are
            // set, because a later flush would move the modification time again.
            juce::FileOutputStream stream (target);
            ASSERT_TRUE (stream.openedOk());
            ASSERT_TRUE (stream.setPosition (target.getSize() - pageSize));
            for (int i = 0; i < 64; ++i)
                stream.writeByte ((char) 0xee);
        }
        // As `touch -r` puts a time back, to the nanosecond.
        const timespec times[2] { closed.st_atim, closed.st_mtim };
        if (damage != Damage::inPlace)
            ASSERT_EQ (::utimensat (AT_FDCWD, target.getFullPathName().toRawUTF8(), times, 0), 0);
        // Moving keeps the modification time that was just set, so the time alone does not give
        // the replacement away.
        if (damage == Damage::replacedByACopy)
            ASSERT_TRUE (target.moveFileTo (file));

        EXPECT_EQ (collection->open(), samples::Collection::OpenResult::unreadable);
        collection->closeDatabase();
        // Everything goes, kept copies included, so the next kind of damage starts with a library
        // made anew.
        for (const auto& left : file.getParentDirectory().findChildFiles (juce::File::findFiles, false))
            ASSERT_TRUE (left.deleteFile());
    }
}

TEST_F (CollectionTest, DamagedPageIsFoundAtOpen)
{
    auto& database = openLibrary();
    // Each name is at least 68 characters long, so the 300 rows take more than 20000 bytes and
    // reach the end of the file.
    for (int i = 0; i < 300; ++i)
        ASSERT_NE (database.insertOrFail ("authors", { { "name", "Author " + juce::String (i) + juce::String::repeatedString ("x", 60) } }), -1);
    samples::Collection::getInstance()->closeDatabase();

    // The last page holds author rows; the information row and the schema stay readable.
    const auto file = libraryFile();
    const auto pageSize = runSqliteShell (file, "PRAGMA page_size;\n").trim().getLargeIntValue();
    {
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        // The last page begins one page size before the end of the file. The 64 bytes written
        // there destroy its start, while the pages at the front stay as they were.
        ASSERT_TRUE (stream.setPosition (file.getSize() - pageSize));
        for (int i = 0; i < 64; ++i)
            stream.writeByte ((char) 0xee);
    }

    auto* collection = samples::Collection::getInstance();
    EXPECT_EQ (collection->open(), samples::Collection::OpenResult::unreadable);
    // Opening reads the information row without trouble here, so the error can only come from a
    // check that goes through the other pages as well.
    EXPECT_THAT (collection->getOpenError().toStdString(), HasSubstr ("could not be read; a copy was kept"));
}
