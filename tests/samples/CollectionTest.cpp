// Opening and creating the library file, its fixed rows and the name lookups, checked against the
// file itself with the sqlite3 shell.
#include "LibraryFixture.h"

#include "samples/DBInfo.h"
#include "samples/DatabaseItem.h"
#include "samples/LookupTables.h"
#include "samples/SamplePack.h"
#include "samples/Schema.h"

#include <gmock/gmock.h>

using namespace samples_test;
using ::testing::HasSubstr;

namespace collection_test
{

class CollectionTest : public LibraryFixture
{
};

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
    for (const auto& expected : tables)
        EXPECT_EQ (countRows (database, expected.table), expected.rows) << expected.table;

    EXPECT_EQ (database.getItem ("sampleInstrument", 0)->getValue ("name").toString(), "None");
    EXPECT_EQ (database.getItem ("sampleVideoCategory", -1)->getValue ("name").toString(), "Video Input");
    EXPECT_EQ (database.getItem ("sampleKey", 24)->getValue ("name").toString(), "Bm");
    EXPECT_EQ (database.getItem ("effects", 2)->getValue ("name").toString(), "FLANGUS");
    EXPECT_EQ (database.getItem ("authors", 0)->getValue ("name").toString(), "");

    samples::DBInfo info (database.getItem ("DBInfo", 1));
    EXPECT_EQ (info.getAppVersion(), "1.2.3 (64bits)");
    EXPECT_EQ (info.getSchemaVersion(), 14);
    EXPECT_EQ (info.getLastLoadedPackId(), -1);
    EXPECT_LE (std::abs (info.getCreationTime().toMilliseconds() - juce::Time::currentTimeMillis()), 600000);
}

TEST_F (CollectionTest, NewLibraryPassesTheShellsChecks)
{
    openLibrary();
    samples::Collection::getInstance()->closeDatabase();

    const auto schema = runSqliteShell (libraryFile(), ".schema\n");
    for (const auto& statement : samples::Schema::getCreateStatements())
        EXPECT_THAT (schema.toStdString(), HasSubstr (statement.toStdString()));

    // Two tables written out as the file format has them.
    EXPECT_THAT (schema.toStdString(), HasSubstr ("CREATE TABLE DBInfo (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,appVersion text NOT NULL,schemaVersion integer NOT NULL,creationTime integer NOT NULL,lastLoadedPackId integer);"));
    EXPECT_THAT (schema.toStdString(), HasSubstr ("CREATE TABLE sampleGrids (id integer PRIMARY KEY NOT NULL,sampleSessionId integer NOT NULL,gridType integer DEFAULT(0),FOREIGN KEY (sampleSessionId) REFERENCES sampleSessions (id) ON DELETE CASCADE);"));

    EXPECT_EQ (runSqliteShell (libraryFile(), "PRAGMA integrity_check;\n").trim(), "ok");
    EXPECT_EQ (runSqliteShell (libraryFile(), "PRAGMA foreign_key_check;\n").trim(), "");
    EXPECT_EQ (runSqliteShell (libraryFile(), "SELECT name FROM sampleTracks LIMIT 0;\nSELECT count(*) FROM pragma_table_info('sampleTracks');\n").trim(), "40");
}

TEST_F (CollectionTest, SisterProductLibraryLeavesOutVideoColumns)
{
    samples::LibraryEnvironment environment = samples::getEnvironment();
    environment.videoProduct = false;
    samples::setEnvironment (environment);

    auto& database = openLibrary();
    EXPECT_EQ (libraryFile().getFileName(), "marlowfen.marlowfendb");
    samples::Collection::getInstance()->closeDatabase();
    EXPECT_EQ (runSqliteShell (libraryFile(), "SELECT count(*) FROM pragma_table_info('sampleTracks');\n").trim(), "26");
    EXPECT_EQ (runSqliteShell (libraryFile(), "SELECT count(*) FROM pragma_table_info('sampleSessions');\n").trim(), "10");
    EXPECT_EQ (runSqliteShell (libraryFile(), "SELECT count(*) FROM sqlite_master WHERE name='sampleVideoCategory';\n").trim(), "0");
    juce::ignoreUnused (database);
}

TEST_F (CollectionTest, UnreadableFileIsKeptAndCopiedAside)
{
    const auto file = libraryFile();
    const juce::String junk ("this is not a database, but somebody's library all the same");
    file.replaceWithText (junk);

    auto* collection = samples::Collection::getInstance();
    EXPECT_EQ (collection->open(), samples::Collection::OpenResult::unreadable);
    EXPECT_FALSE (collection->isLocked());
    EXPECT_THAT (collection->getOpenError().toStdString(), HasSubstr ("could not be read"));

    EXPECT_EQ (file.loadFileAsString(), junk) << "the library never replaces itself";
    EXPECT_EQ (file.withFileExtension (".bak").loadFileAsString(), junk);
}

TEST_F (CollectionTest, FileWithoutInformationRowIsKept)
{
    openLibrary();
    samples::Collection::getInstance()->closeDatabase();
    runSqliteShell (libraryFile(), "DELETE FROM DBInfo;\n");
    const auto before = libraryFile().getSize();

    EXPECT_EQ (samples::Collection::getInstance()->open(), samples::Collection::OpenResult::unreadable);
    samples::Collection::getInstance()->closeDatabase();
    EXPECT_EQ (libraryFile().getSize(), before);
    EXPECT_EQ (runSqliteShell (libraryFile(), "SELECT count(*) FROM sampleKey;\n").trim(), "25");
}

TEST_F (CollectionTest, NameLookups)
{
    auto& database = openLibrary();
    auto* collection = samples::Collection::getInstance();

    EXPECT_EQ (collection->getSampleTypeId ("user"), 1);
    EXPECT_EQ (collection->getSampleTypeId ("sound"), 2);
    EXPECT_EQ (collection->getSampleTypeId ("drum"), 3);

    const auto author = collection->getAuthorId ("Ada");
    EXPECT_GT (author, 0);
    EXPECT_EQ (collection->getAuthorId ("Ada"), author);
    EXPECT_EQ (collection->getAuthorName ((int) author), "Ada");
    EXPECT_EQ (collection->getAuthorName (-1), "");

    const auto delay = collection->getEffectId ("Delay");
    EXPECT_EQ (delay, 1);
    EXPECT_EQ (collection->getEffectName (delay), "DELAY");
    EXPECT_EQ (collection->getSampleKeyName (4), "D#");
    EXPECT_EQ (collection->getSampleKeyName (99), "");
    EXPECT_EQ (collection->getSampleInstrumentName (-1), "");
    EXPECT_EQ (collection->getSampleVideoCategoryName (1), "Background");
    juce::ignoreUnused (database);
}

TEST_F (CollectionTest, FailedLookupIsTriedAgain)
{
    auto* collection = samples::Collection::getInstance();
    EXPECT_EQ (collection->getAuthorId ("Before Opening"), -1);
    openLibrary();
    EXPECT_GT (collection->getAuthorId ("Before Opening"), 0);
}

TEST_F (CollectionTest, HostileNamesAreStoredAndReadBackExactly)
{
    auto& database = openLibrary();
    auto* collection = samples::Collection::getInstance();

    juce::String emoji;
    while (emoji.getNumBytesAsUTF8() < 4096)
        emoji << juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9\xf0\x9f\xa5\x81");

    const juce::String names[] = {
        "Kit \"Deluxe\"", "it's", "'); DROP TABLE samplePacks; --", "\"); DROP TABLE samplePacks; --",
        juce::String::fromUTF8 ("before\0after", 12), emoji, "%DEFAULTSAMPLEPACKSPATH%/../..", "?", "NULL"
    };

    for (const auto& name : names)
    {
        const auto packId = database.insertOrFail ("samplePacks", { { "name", name } });
        ASSERT_NE (packId, -1) << name;
        samples::SamplePack pack (database.getSamplePack (packId));
        EXPECT_EQ (pack.getName(), name);
        EXPECT_EQ (database.findId ("samplePacks", { { "name", name } }), packId);

        const auto authorId = collection->getAuthorId (name);
        ASSERT_GT (authorId, 0);
        EXPECT_EQ (database.getItem ("authors", authorId)->getValue ("name").toString(), name);
    }

    EXPECT_EQ (database.getItems ("samplePacks", {}).size(), (int) std::size (names));
    EXPECT_EQ (database.makeUniqueName ("samplePacks", names[2]), names[2] + " (1)");
}

TEST_F (CollectionTest, NamesOutsideTheSchemaNeverReachSql)
{
    auto& database = openLibrary();
    EXPECT_EQ (database.insertOrFail ("samplePacks; DROP TABLE samplePads", { { "name", "x" } }), -1);
    EXPECT_EQ (database.insertOrFail ("samplePacks", { { "name) VALUES ('x'); --", "x" } }), -1);
    EXPECT_FALSE (database.update ("samplePacks", { { "name", "y" } }, { { "1=1 OR id", 1 } }));
    EXPECT_TRUE (database.getItems ("samplePacks", {}, "name; DROP TABLE samplePads").isEmpty());
    EXPECT_EQ (countRows (database, "samplePlayMode"), 5);
}

TEST_F (CollectionTest, SecondProcessIsRefusedAtOnce)
{
    openLibrary();
    juce::StringPairArray environment;
    environment.set ("CALDERWAVE_SAMPLES_OPEN", libraryFile().getFullPathName());
    juce::String output;
    EXPECT_EQ (runChildTest ("SecondProcess.DISABLED_OpensTheLibrary", environment, &output), 0) << output;
    EXPECT_THAT (output.toStdString(), HasSubstr ("LOCKED"));
    EXPECT_EQ (samples::Collection::getInstance()->getDatabase()->getItems ("sampleKey", {}).size(), 25);
}

// Run by SecondProcessIsRefusedAtOnce as a second running copy of the program.
TEST (SecondProcess, DISABLED_OpensTheLibrary)
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("CALDERWAVE_SAMPLES_OPEN", {});
    ASSERT_TRUE (path.isNotEmpty()) << "run by another test";

    samples::LibraryEnvironment environment;
    environment.userContentDirectory = juce::File (path).getParentDirectory();
    samples::setEnvironment (environment);
    auto* collection = samples::Collection::getInstance();
    const auto result = collection->open();
    EXPECT_EQ (result, samples::Collection::OpenResult::locked);
    EXPECT_TRUE (collection->isLocked());
    std::cout << (result == samples::Collection::OpenResult::locked ? "LOCKED" : "OPENED") << std::endl;
    samples::Collection::deleteInstance();
}

TEST_F (CollectionTest, FailedCreationLeavesNoLibraryBehind)
{
    auto environment = samples::getEnvironment();
    environment.getEffectNames = [] { return juce::StringArray { "DELAY", "DELAY" }; }; // breaks UNIQUE
    samples::setEnvironment (environment);

    auto* collection = samples::Collection::getInstance();
    EXPECT_EQ (collection->open(), samples::Collection::OpenResult::unreadable);
    EXPECT_THAT (collection->getOpenError().toStdString(), HasSubstr ("could not be created"));
    EXPECT_FALSE (libraryFile().exists());
}
