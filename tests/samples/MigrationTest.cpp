// Libraries of older schema versions, built from the tables' own creation statements with the
// columns later versions added taken out, brought to the current version.
#include "LibraryFixture.h"

#include "samples/AuthorsAndTags.h"
#include "samples/DBInfo.h"
#include "samples/DatabaseItem.h"
#include "samples/LookupTables.h"
#include "samples/SampleGrid.h"
#include "samples/SamplePack.h"
#include "samples/SamplePackColumn.h"
#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"
#include "samples/SessionRecording.h"
#include "samples/sqlite_wrapper/Statement.h"

#include <gmock/gmock.h>

#include <sqlite3.h>

#include <csignal>
#include <vector>

using namespace samples_test;

namespace migration_test
{

/** The creation statement without the definitions that name any of the columns. */
juce::String withoutColumns (const juce::String& create, const juce::StringArray& columns)
{
    // The head keeps its opening bracket. The body ends at the last ")", so brackets inside it, as
    // in DEFAULT(0) or UNIQUE(a,b), stay whole.
    const auto head = create.upToFirstOccurrenceOf ("(", true, false);
    const auto body = create.fromFirstOccurrenceOf ("(", false, false).upToLastOccurrenceOf (")", false, false);

    juce::StringArray definitions;
    juce::String current;
    // Counts open brackets, so that a comma splits definitions at the outer level alone: "a
    // integer,UNIQUE(a,b)" gives two definitions, because the comma between a and b is met at
    // depth 1.
    int depth = 0;
    for (auto c : body)
    {
        depth += (c == '(') ? 1 : (c == ')') ? -1 : 0;
        if (c == ',' && depth == 0)
        {
            definitions.add (current.trim());
            current.clear();
        }
        else
            current += juce::String::charToString (c);
    }
    // No comma follows the last definition, so the loop leaves it in current.
    definitions.add (current.trim());

    juce::StringArray kept;
    for (const auto& definition : definitions)
    {
        bool named = false;
        for (const auto& column : columns)
        {
            // A column definition goes when its first word, without quotes, equals a listed name.
            // A table constraint goes when a listed name occurs in its text up to the first ")".
            // For a foreign key that is its own column list, so the column it refers to in the
            // other table doesn't count. A constraint left behind would name a column the table no
            // longer has, and SQLite would refuse the statement.
            const auto first = definition.upToFirstOccurrenceOf (" ", false, false).unquoted();
            named = named || first == column
                    || ((definition.startsWith ("UNIQUE") || definition.startsWith ("FOREIGN"))
                        && definition.upToFirstOccurrenceOf (")", false, false).contains (column));
        }
        if (! named && definition.isNotEmpty())
            kept.add (definition);
    }
    // The definitions are trimmed and joined by a bare comma, and the statement ends in exactly
    // ");". withExtraColumns relies on both: it searches for ",FOREIGN" and ",UNIQUE" without a
    // space and counts two characters back from the end.
    return head + kept.joinIntoString (",") + ");";
}

/** The creation statement with more column definitions, placed before the table constraints. */
juce::String withExtraColumns (const juce::String& create, const juce::String& definitions)
{
    int constraints = create.length() - 2; // before ");"
    for (const auto* start : { ",FOREIGN", ",UNIQUE" })
    {
        const auto index = create.indexOf (start);
        // The smaller index wins, so the columns go before whichever kind of constraint comes
        // first. SQLite accepts no column definition after a table constraint.
        if (index >= 0)
            constraints = juce::jmin (constraints, index);
    }
    // With "b integer" added, "create table t(a integer,UNIQUE(a));" is cut before ",UNIQUE" and
    // becomes "create table t(a integer,b integer,UNIQUE(a));".
    return create.substring (0, constraints) + "," + definitions + create.substring (constraints);
}

// Produces the SQL that writes a library of one schema version; it touches no file itself. Below
// version 10 pads and columns belong directly to a pack, which also holds its row and column
// counts. From version 10 on a pack has sessions, a session has grids, pads belong to a grid and
// columns to a session. The tests' expected numbers are derived from rows(), so a change there has
// to be carried into them.
struct OldLibrary
{
    int version;

    // Each condition names the version that brought the columns in, and the conditions add up.
    // Version 3 passes the checks for 4, 5, 7 and 10 and so lacks six columns: videoCategoryId,
    // the scale and position three, videoHue and isUser.
    juce::StringArray trackColumnsAddedAfter() const
    {
        juce::StringArray columns;
        if (version < 2) columns.addArray ({ "partialStart", "partialLength" });
        if (version < 3) columns.addArray ({ "videoWidth", "videoHeight", "videoContrast", "videoBrightness", "videoSaturation",
                                             "videoKeyEnabled", "videoKeyColor", "videoKeyParam1", "videoKeyParam2" });
        if (version < 4) columns.add ("videoCategoryId");
        if (version < 5) columns.addArray ({ "videoScale", "videoXPosition", "videoYPosition" });
        if (version < 7) columns.add ("videoHue");
        if (version < 10) columns.add ("isUser");
        return columns;
    }

    juce::StringArray padColumnsAddedAfter() const
    {
        // generatorState is missing from every version built here, so even version 13 has a column
        // for the migration to add.
        juce::StringArray columns { "generatorState" };
        if (version < 6) columns.addArray ({ "tempoFollow", "speedFactor", "muteAudio" });
        if (version < 8) columns.add ("audioSubstituteSampleTrackId");
        if (version < 10) columns.addArray ({ "sampleGridId", "mixerChannel", "replaySequenceQuantize" });
        return columns;
    }

    juce::StringArray statements() const
    {
        // Order matters in this list: tables come before the rows that fill them, and rows() goes
        // last because its packs, pads and tracks refer to the default rows by id.
        juce::StringArray s {
            samples::Author::getCreateStatement(), samples::DBInfo::getCreateStatement(), samples::Effect::getCreateStatement(),
            samples::SampleGenre::getCreateStatement(), samples::SampleInstrument::getCreateStatement(),
            samples::SampleKey::getCreateStatement(), samples::SamplePlayMode::getCreateStatement(),
            samples::SampleSource::getCreateStatement(), samples::SampleStyle::getCreateStatement(),
            samples::SampleType::getCreateStatement(), samples::SampleUserTag::getCreateStatement(),
            samples::SampleTracksUserTag::getCreateStatement(), samples::SessionRecording::getCreateStatement(),
            withoutColumns (samples::SampleTrack::getCreateStatementFor (true), trackColumnsAddedAfter())
        };
        s.addArray (samples::Author::getDefaultRowStatements());
        s.addArray (samples::SampleKey::getDefaultRowStatements());
        s.addArray (samples::SampleInstrument::getDefaultRowStatements());
        s.addArray (samples::SampleStyle::getDefaultRowStatements());
        s.addArray (samples::SampleGenre::getDefaultRowStatements());
        s.addArray (samples::SampleSource::getDefaultRowStatements());
        // The packs and columns that rows() adds name effect 0, so it has to exist or the foreign
        // key check after the migration could report them.
        s.add ("insert into effects (id,name) VALUES (0, '')");
        s.add ("insert into DBInfo (appVersion, schemaVersion, creationTime, lastLoadedPackId) VALUES ('0.9', "
               + juce::String (version) + ", 1000, -1)");

        const auto playModes = samples::SamplePlayMode::getDefaultRowStatements();
        // Before version 10 the last default play mode is left out.
        for (int i = 0; i < playModes.size() - (version < 10 ? 1 : 0); ++i)
            s.add (playModes[i]);

        // The old type list has other names and ends at 3, while rows() also adds a track of type
        // 4. After the migration the "User" track is expected as type 1 with isUser set, and the
        // track of type 4 is expected to be gone.
        if (version < 10)
            s.addArray ({ "insert into sampleType (id,name) VALUES (1, 'Loops')", "insert into sampleType (id,name) VALUES (2, 'Fx')",
                          "insert into sampleType (id,name) VALUES (3, 'User')" });
        else
            s.addArray (samples::SampleType::getDefaultRowStatements());

        // Version 3 has no category table at all, in step with videoCategoryId, which
        // trackColumnsAddedAfter removes below version 4.
        if (version > 3)
        {
            s.add (samples::SampleVideoCategory::getCreateStatement());
            const auto categories = samples::SampleVideoCategory::getDefaultRowStatements();
            // Versions 4 to 10 go without the last three default categories. Whatever the start,
            // the migrated library has to count 25.
            for (int i = 0; i < categories.size() - (version <= 10 ? 3 : 0); ++i)
                s.add (categories[i]);
        }

        if (version < 10)
        {
            // The size and effect columns go back onto the pack, where versions before 10 kept
            // them.
            s.add (withExtraColumns (withoutColumns (samples::SamplePack::getCreateStatement(), { "drumQuantize" }),
                                     "rowCount integer,columnCount integer,effectId integer DEFAULT(0),effectXParam double DEFAULT(0.5),"
                                     "effectYParam double DEFAULT(0.5),effectLockParam integer DEFAULT(0)"));
            // Colours sit on the pads in the old layout and on the pack's columns in the new one,
            // hence colorId is added here and taken out of samplePackColumns below.
            s.add (withExtraColumns (withoutColumns (samples::SamplePad::getCreateStatement (false), padColumnsAddedAfter()),
                                     "samplePackId integer,colorId integer"));
            s.add (withExtraColumns (withoutColumns (samples::SamplePackColumn::getCreateStatement(), { "sampleSessionId", "colorId" }),
                                     "samplePackId integer"));
        }
        else
        {
            s.add (samples::SamplePack::getCreateStatement());
            s.add (withoutColumns (samples::SamplePad::getCreateStatement (true), padColumnsAddedAfter()));
            s.add (samples::SamplePackColumn::getCreateStatement());
            s.add (samples::SampleGrid::getCreateStatement());
            s.add (version < 12 ? withoutColumns (samples::SampleSession::getCreateStatementFor (true), { "resetFile" })
                                : samples::SampleSession::getCreateStatementFor (true));
        }
        s.addArray (rows());
        return s;
    }

    juce::StringArray rows() const
    {
        juce::StringArray s;
        // Track id and type are the same number, so a test can tell from the id which old type a
        // track had.
        for (int type = 1; type <= 4; ++type)
            s.add ("INSERT INTO sampleTracks (id, name, filePath, typeId) VALUES (" + juce::String (type) + ", 'track "
                   + juce::String (type) + "', '/media/" + juce::String (type) + ".wav', " + juce::String (type) + ")");

        if (version < 10)
        {
            // Packs 1 and 2 share the product "p1" and differ in size. The migration is expected
            // to merge them into one pack "Kit" with two sessions, while "Solo" of "p2" stays on
            // its own.
            s.add ("INSERT INTO samplePacks (id, name, productId, rowCount, columnCount, effectId) VALUES (1, 'Kit 4x4', 'p1', 4, 4, 0)");
            s.add ("INSERT INTO samplePacks (id, name, productId, rowCount, columnCount, effectId) VALUES (2, 'Kit 8x8', 'p1', 8, 8, 0)");
            s.add ("INSERT INTO samplePacks (id, name, productId, rowCount, columnCount, effectId) VALUES (3, 'Solo', 'p2', 8, 8, 0)");
            for (int pack = 1; pack <= 3; ++pack)
                for (int column = 0; column < 3; ++column)
                {
                    // The pad in column c plays track 1 + c and has colour 10 + c, so each pack's
                    // colours are 10, 11 and 12. Three packs with three pads each make the nine
                    // pads counted later.
                    s.add ("INSERT INTO samplePads (sampleTrackId, samplePackId, columnNo, rowNo, playModeId, colorId) VALUES ("
                           + juce::String (1 + column) + ", " + juce::String (pack) + ", " + juce::String (column) + ", 0, 1, "
                           + juce::String (10 + column) + ")");
                    s.add ("INSERT INTO samplePackColumns (samplePackId, columnNo, effectId) VALUES (" + juce::String (pack) + ", "
                           + juce::String (column) + ", 0)");
                }
        }
        else
        {
            // One pack, one session and one grid, all with id 1, form the chain the pads and
            // columns hang on.
            s.add ("INSERT INTO samplePacks (id, name) VALUES (1, 'Kit')");
            s.add ("INSERT INTO sampleSessions (id, samplePackId, rowCount, columnCount, isDefault) VALUES (1, 1, 8, 8, 1)");
            s.add ("INSERT INTO sampleGrids (id, sampleSessionId) VALUES (1, 1)");
            for (int column = 0; column < 3; ++column)
            {
                // The gains add up to 3 x 0.25 = 0.75, a sum without rounding error, which shows
                // that values survive and not just rows.
                s.add ("INSERT INTO samplePads (sampleTrackId, sampleGridId, columnNo, rowNo, playModeId, gain) VALUES ("
                       + juce::String (1 + column) + ", 1, " + juce::String (column) + ", 0, 1, 0.25)");
                s.add ("INSERT INTO samplePackColumns (sampleSessionId, columnNo, effectId, colorId) VALUES (1, "
                       + juce::String (column) + ", 0, " + juce::String (column) + ")");
            }
        }
        return s;
    }
};

// The TEST_P tests run once for each version listed at the instantiation. TEST_F tests on this
// class or a class derived from it have no parameter, so they must pass a version themselves and
// can't call GetParam.
class MigrationTest : public LibraryFixture,
                      public ::testing::WithParamInterface<int>
{
protected:
    // Writes through the plain SQLite wrapper, since opening the file through Collection would
    // migrate it. An ASSERT failing here ends this helper and not the test body that called it;
    // the failure is still recorded.
    void writeOldLibrary (int version)
    {
        const auto file = libraryFile();
        sqlite_wrapper::Database raw (file);
        ASSERT_TRUE (raw.open());
        for (const auto& statement : OldLibrary { version }.statements())
            ASSERT_TRUE (raw.execute (statement)) << statement << ": " << raw.getLastErrorMessage();
    }

    // Reads what is stored in the file from a process of its own, so a test that has opened the
    // library closes it first. Trimming drops the shell's final line break, which lets results be
    // compared with plain text.
    juce::String shell (const juce::String& input) { return runSqliteShell (libraryFile(), input).trim(); }

    juce::StringArray columnsOf (const juce::String& table)
    {
        // Sorted by name, because a column added by a migration can stand in another place than in
        // a newly created table.
        return juce::StringArray::fromLines (shell ("SELECT name FROM pragma_table_info('" + table + "') ORDER BY name;\n"));
    }
};

} // namespace migration_test

using namespace migration_test;

TEST_P (MigrationTest, OlderLibraryReachesTheCurrentSchemaKeepingItsRows)
{
    const int version = GetParam();
    writeOldLibrary (version);

    // The migration runs as part of opening.
    openLibrary();
    samples::Collection::getInstance()->closeDatabase();

    EXPECT_EQ (shell ("SELECT schemaVersion FROM DBInfo WHERE id=1;\n"), "14");
    EXPECT_EQ (shell ("PRAGMA integrity_check;\n"), "ok");
    EXPECT_EQ (shell ("PRAGMA foreign_key_check;\n"), "");

    // Every column a new library has.
    const auto migrated = folder.getChildFile ("migrated.marlowfendb");
    // With the old file out of the way, the next open creates a new library at the usual path to
    // compare with. If the move failed, the migrated library would be compared with itself, hence
    // the ASSERT. From here on shell() and columnsOf() read the new library, and the migrated one
    // has to be named explicitly.
    ASSERT_TRUE (libraryFile().moveFileTo (migrated));
    openLibrary();
    samples::Collection::getInstance()->closeDatabase();
    for (const auto* table : { "sampleTracks", "samplePads", "samplePackColumns", "samplePacks", "sampleSessions", "sampleGrids",
                               "sampleVideoCategory", "sampleType", "samplePlayMode" })
    {
        const auto fresh = columnsOf (table);
        const auto old = juce::StringArray::fromLines (runSqliteShell (migrated, "SELECT name FROM pragma_table_info('"
                                                                                     + juce::String (table) + "') ORDER BY name;\n").trim());
        // The comparison goes one way: each column of a new library must be in the migrated one,
        // while a column left over from the old layout is accepted.
        for (const auto& column : fresh)
            EXPECT_TRUE (old.contains (column)) << table << "." << column << " from version " << version;
    }
    EXPECT_EQ (runSqliteShell (migrated, "SELECT count(*) FROM sampleVideoCategory;\n").trim(), "25");
    EXPECT_EQ (runSqliteShell (migrated, "SELECT name FROM samplePlayMode WHERE id=3;\n").trim(), "oneshot-retrigger");
    EXPECT_EQ (runSqliteShell (migrated, "SELECT group_concat(name) FROM sampleType;\n").trim(), "loop,fx,drum,note");

    if (version < 10)
    {
        EXPECT_EQ (runSqliteShell (migrated, "SELECT group_concat(name) FROM samplePacks;\n").trim(), "Kit,Solo");
        EXPECT_EQ (runSqliteShell (migrated, "SELECT count(*) FROM sampleSessions WHERE samplePackId=1;\n").trim(), "2");
        EXPECT_EQ (runSqliteShell (migrated, "SELECT count(*) FROM samplePads;\n").trim(), "9");
        EXPECT_EQ (runSqliteShell (migrated, "SELECT group_concat(colorId) FROM samplePackColumns WHERE sampleSessionId=1;\n").trim(),
                   "10,11,12");
        EXPECT_EQ (runSqliteShell (migrated, "SELECT typeId || ',' || isUser FROM sampleTracks WHERE id=3;\n").trim(), "1,1");
        EXPECT_EQ (runSqliteShell (migrated, "SELECT count(*) FROM sampleTracks;\n").trim(), "3") << "other old types are dropped";
        // Leaving the layout from before version 10 makes one backup copy; the later versions are
        // expected to make none.
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*.bak").size(), 1);
    }
    else
    {
        EXPECT_EQ (runSqliteShell (migrated, "SELECT count(*) || ',' || sum(gain) FROM samplePads;\n").trim(), "3,0.75");
        EXPECT_EQ (runSqliteShell (migrated, "SELECT count(*) FROM sampleTracks;\n").trim(), "4");
        EXPECT_EQ (runSqliteShell (migrated, "SELECT group_concat(colorId) FROM samplePackColumns;\n").trim(), "0,1,2");
        EXPECT_TRUE (folder.findChildFiles (juce::File::findFiles, false, "*.bak").isEmpty());
    }
}

TEST_P (MigrationTest, MigratingAgainChangesNothing)
{
    writeOldLibrary (GetParam());
    openLibrary();
    samples::Collection::getInstance()->closeDatabase();
    const auto dump = shell (".dump\n");

    openLibrary();
    // The argument is the version to migrate from. At the current version there is nothing to do,
    // which migrate reports as false.
    EXPECT_FALSE (samples::Collection::getInstance()->getDatabase()->migrate (14));
    samples::Collection::getInstance()->closeDatabase();
    EXPECT_EQ (shell (".dump\n"), dump);
}

TEST_P (MigrationTest, CrashInTheMiddleLeavesTheOldFile)
{
    const int version = GetParam();
    writeOldLibrary (version);
    const auto before = shell (".dump\n");
    const auto marker = folder.getChildFile ("killed-in-migration");

    juce::StringPairArray environment;
    // These three variables are the whole interface to CrashingMigration.DISABLED_DiesHalfWay,
    // which reads them by the same names.
    environment.set ("CALDERWAVE_SAMPLES_MIGRATE", libraryFile().getFullPathName());
    environment.set ("CALDERWAVE_SAMPLES_MIGRATE_FROM", juce::String (version));
    environment.set ("CALDERWAVE_SAMPLES_MARKER", marker.getFullPathName());
    runChildTest ("CrashingMigration.DISABLED_DiesHalfWay", environment);
    // The exit code says little about a child that kills itself, so the marker is the evidence.
    // Without it the comparison below would also hold for a child that never reached the
    // migration.
    ASSERT_TRUE (marker.existsAsFile()) << "the child died inside the migration";

    // The rows changed before the kill were never committed, so the next process to read the file
    // sees the old contents.
    EXPECT_EQ (shell (".dump\n"), before);
    EXPECT_EQ (shell ("PRAGMA integrity_check;\n"), "ok");

    // The file left behind must also still be a valid starting point for a complete migration.
    openLibrary();
    samples::Collection::getInstance()->closeDatabase();
    EXPECT_EQ (shell ("SELECT schemaVersion FROM DBInfo;\n"), "14");
}

TEST_F (MigrationTest, MigrationLeavingBrokenReferencesIsUndone)
{
    writeOldLibrary (9);
    // A pad playing a track of a type the migration drops: its reference would dangle.
    {
        sqlite_wrapper::Database raw (libraryFile());
        ASSERT_TRUE (raw.open());
        // Track 4 is the one of type 4, and column 5 is free, as rows() fills columns 0 to 2.
        ASSERT_TRUE (raw.execute ("INSERT INTO samplePads (sampleTrackId, samplePackId, columnNo, rowNo, playModeId) VALUES (4, 3, 5, 0, 1)"));
    }
    const auto before = shell (".dump\n");

    // An old layout is no library the program can use: the open fails and says why.
    auto* collection = samples::Collection::getInstance();
    // Calls open itself because openLibrary would count this result as a failure.
    EXPECT_EQ (collection->open(), samples::Collection::OpenResult::unreadable);
    EXPECT_THAT (collection->getOpenError().toStdString(), ::testing::HasSubstr ("could not be brought up to date from version 9"));
    EXPECT_EQ (collection->getDatabase(), nullptr);

    EXPECT_EQ (shell (".dump\n"), before);
    EXPECT_EQ (shell ("SELECT schemaVersion FROM DBInfo;\n"), "9");
}

TEST_F (MigrationTest, OldPadColoursGoToTheirOwnColumns)
{
    writeOldLibrary (9);
    {
        // "Solo" lost the pad of its first column; its others are listed from the last column.
        sqlite_wrapper::Database raw (libraryFile());
        ASSERT_TRUE (raw.open());
        ASSERT_TRUE (raw.execute ("DELETE FROM samplePads WHERE samplePackId=3 AND columnNo=0"));
        // Both expressions use the row's old values: column 1 with colour 11 becomes column 2 with
        // 12, and column 2 with 12 becomes column 1 with 11. Each colour still is 10 plus its
        // column, but the rows are now stored in reverse, so a migration that handed out colours
        // in row order would mix them up.
        ASSERT_TRUE (raw.execute ("UPDATE samplePads SET columnNo=3-columnNo, colorId=23-colorId WHERE samplePackId=3"));
    }
    const auto day = juce::Time::getCurrentTime().formatted ("%Y%m%d");
    openLibrary();
    samples::Collection::getInstance()->closeDatabase();

    // The inner select sorts by column before the entries are joined. Column 0 has lost its pad
    // and so gets -1, while 1 and 2 keep 11 and 12.
    EXPECT_EQ (shell ("SELECT group_concat(entry, ' ') FROM (SELECT c.columnNo || ':' || c.colorId AS entry FROM samplePackColumns c "
                      "JOIN sampleSessions s ON c.sampleSessionId=s.id JOIN samplePacks p ON s.samplePackId=p.id "
                      "WHERE p.name='Solo' ORDER BY c.columnNo);\n"),
               "0:-1 1:11 2:12");

    const auto copies = folder.findChildFiles (juce::File::findFiles, false, "*.bak");
    ASSERT_EQ (copies.size(), 1);
    EXPECT_TRUE (copies[0].getFileName().startsWith ("calderwave." + day)) << copies[0].getFileName() << ": year, month, day";
}

TEST_F (MigrationTest, MigrationThatCannotBeStoredIsNotReported)
{
    // A full disk, as a file-size limit at the file's own size: the migrated pages never fit.
    writeOldLibrary (12);
    const auto before = shell (".dump\n");

    LibraryChild child;
    child.folder = folder;
    // The limit holds for a whole process, so it is set in a child and the test program can go on
    // writing its own files.
    child.fileSizeLimit = libraryFile().getSize();
    juce::String output;
    child.run (&output);
    EXPECT_THAT (output.toStdString(), ::testing::HasSubstr ("RESULT=unreadable"));
    EXPECT_THAT (output.toStdString(), ::testing::HasSubstr ("could not be brought up to date from version 12"));

    EXPECT_EQ (shell (".dump\n"), before);
    EXPECT_EQ (shell ("PRAGMA integrity_check;\n"), "ok");
}

/** An old library whose packs of one product ("Kit" in three sizes beside the first) name
    artwork and reset files; some of them are named by rows that stay after the merge. */
struct MigrationOfPackFiles : MigrationTest
{
    struct PackFile
    {
        juce::File file;
        // True when a pack or track that remains after the merge still names the file, which then
        // has to survive a successful migration.
        bool namedAfterTheMerge;
    };
    // Filled by SetUp. The failing migration must leave all ten files, the successful one just
    // those marked true.
    std::vector<PackFile> files;

    void SetUp() override
    {
        // The base goes first: it creates the folder and sets the environment that the library
        // path and the artwork and samples folders depend on.
        MigrationTest::SetUp();
        writeOldLibrary (9);

        const auto artwork = samples::getSampleArtworkFolder();
        const auto packs = samples::getSamplesFolder();
        const auto kit = packs.getChildFile ("Kit/kit.json"), kit8 = packs.getChildFile ("Kit 8x8/kit8x8.json"),
                   kit2 = packs.getChildFile ("Kit/kit2x2.json"), solo = packs.getChildFile ("Solo/solo.json");
        // One artworkId covers two files, the picture and its "_thumb" partner. A file stays as
        // long as one remaining row names it: kit.png is named by packs 1 and 2, picture.png by
        // pack 5 and by track 1.
        files = { { artwork.getChildFile ("kit.png"), true },         // the kept pack and a merged one
                  { artwork.getChildFile ("kit_thumb.png"), true },
                  { artwork.getChildFile ("kit2x2.png"), false },     // a merged pack alone
                  { artwork.getChildFile ("kit2x2_thumb.png"), false },
                  { artwork.getChildFile ("picture.png"), true },     // a merged pack and a track
                  { artwork.getChildFile ("solo.png"), true },        // a pack of another product
                  { kit, true }, { kit8, false }, { kit2, false }, { solo, true } };
        for (const auto& entry : files)
            ASSERT_TRUE (entry.file.getParentDirectory().createDirectory() && entry.file.replaceWithText ("x")) << entry.file.getFullPathName();

        // resetFile holds a list of paths, one a line. Pack 2 lists kit.json and kit8x8.json, and
        // the two must be judged separately: the first is also named by pack 1 and stays, the
        // second goes.
        const auto text = [] (const juce::StringArray& paths) { return "'" + paths.joinIntoString ("\n") + "'"; };
        sqlite_wrapper::Database raw (libraryFile());
        ASSERT_TRUE (raw.open());
        // All entries of the braced list need the same type, so the two that are plain literals
        // are wrapped in juce::String.
        for (const auto& statement : {
                 "UPDATE samplePacks SET artworkId='kit', resetFile=" + text ({ kit.getFullPathName() }) + " WHERE id=1",
                 "UPDATE samplePacks SET artworkId='kit', resetFile=" + text ({ kit.getFullPathName(), kit8.getFullPathName() }) + " WHERE id=2",
                 "UPDATE samplePacks SET artworkId='solo', resetFile=" + text ({ solo.getFullPathName() }) + " WHERE id=3",
                 "INSERT INTO samplePacks (id, name, productId, rowCount, columnCount, effectId, artworkId, resetFile) VALUES (4, 'Kit 2x2', 'p1', 2, 2, 0, 'kit2x2', "
                     + text ({ kit2.getFullPathName() }) + ")",
                 juce::String ("INSERT INTO samplePacks (id, name, productId, rowCount, columnCount, effectId, artworkId) VALUES (5, 'Kit 6x6', 'p1', 6, 6, 0, 'picture')"),
                 juce::String ("UPDATE sampleTracks SET artworkId='picture' WHERE id=1") })
            ASSERT_TRUE (raw.execute (statement)) << statement << ": " << raw.getLastErrorMessage();
    }
};

// The migration removes the rows of merged packs inside its transaction; their files go only once
// it committed, or a migration undone later (a full disk, a broken reference, a crash) would bring
// back rows whose pictures and descriptions are gone.
TEST_F (MigrationOfPackFiles, AFailedMigrationKeepsEveryFile)
{
    {
        // A pad playing a track of a type the migration drops: the check after the removal fails.
        sqlite_wrapper::Database raw (libraryFile());
        ASSERT_TRUE (raw.open());
        ASSERT_TRUE (raw.execute ("INSERT INTO samplePads (sampleTrackId, samplePackId, columnNo, rowNo, playModeId) VALUES (4, 3, 5, 0, 1)"));
    }
    const auto before = shell (".dump\n");

    EXPECT_EQ (samples::Collection::getInstance()->open(), samples::Collection::OpenResult::unreadable);
    samples::Collection::getInstance()->closeDatabase();

    EXPECT_EQ (shell (".dump\n"), before);
    // Includes the four files that a successful migration deletes.
    for (const auto& entry : files)
        EXPECT_TRUE (entry.file.existsAsFile()) << entry.file.getFullPathName();
}

TEST_F (MigrationOfPackFiles, AMigrationDeletesTheFilesNoRowNamesAnyMore)
{
    openLibrary();
    samples::Collection::getInstance()->closeDatabase();

    // Packs 1, 2, 4 and 5 are all of product "p1" and become the one "Kit".
    EXPECT_EQ (shell ("SELECT group_concat(name) FROM samplePacks;\n"), "Kit,Solo");
    // Checks both directions: a file no row names must be gone, and a file still named must be
    // there.
    for (const auto& entry : files)
        EXPECT_EQ (entry.file.existsAsFile(), entry.namedAfterTheMerge) << entry.file.getFullPathName();
    EXPECT_FALSE (samples::getSamplesFolder().getChildFile ("Kit 8x8").exists()) << "an emptied folder goes too";
}

/** A large old library migrated under file-size limits: its own suite, so that its walk runs
    beside the other suites of the folder. */
struct MigrationUnderAFullDisk : MigrationTest
{
};

// A full disk anywhere in the migration of a large library: SQLite rolls the transaction back by
// itself on the failed write, and no later statement may commit on its own (late in the walk the
// removal of merged packs once went on outside the rolled-back transaction, each row deleted for
// good). Stepped under a file-size limit from the file's size up until the migration fits, the
// library is after every failed step exactly as it was, and it opens once there is room.
TEST_F (MigrationUnderAFullDisk, AnywhereLeavesTheLibraryAsItWas)
{
    writeOldLibrary (9);
    {
        sqlite_wrapper::Database raw (libraryFile());
        ASSERT_TRUE (raw.open());
        // One transaction for all 25,500 inserts (1500 packs, each with 8 pads and 8 columns);
        // committed one by one they would take far longer.
        ASSERT_TRUE (raw.beginTransaction (false));
        for (int pack = 4; pack < 4 + 1500; ++pack)
        {
            const auto id = juce::String (pack);
            // Integer division pairs the packs by product: 4 and 5 share product.2, 6 and 7 share
            // product.3. That makes 750 pairs, each with one pack to merge and remove.
            ASSERT_TRUE (raw.execute ("INSERT INTO samplePacks (id, name, productId, rowCount, columnCount, effectId) VALUES (" + id
                                      + ", 'Pack " + id + " 8x8', 'product." + juce::String (pack / 2) + "', 8, 8, 0)"));
            for (int column = 0; column < 8; ++column)
            {
                ASSERT_TRUE (raw.execute ("INSERT INTO samplePads (sampleTrackId, samplePackId, columnNo, rowNo, playModeId, colorId) VALUES (1, "
                                          + id + ", " + juce::String (column) + ", 0, 1, 7)"));
                ASSERT_TRUE (raw.execute ("INSERT INTO samplePackColumns (samplePackId, columnNo, effectId) VALUES (" + id + ", "
                                          + juce::String (column) + ", 0)"));
            }
        }
        // The first pack merged, so removed first: its picture goes only with a finished migration.
        ASSERT_TRUE (raw.execute ("UPDATE samplePacks SET artworkId='merged' WHERE id=5"));
        ASSERT_TRUE (raw.commitTransaction());
    }
    const auto mergedArtwork = samples::getSampleArtworkFolder().getChildFile ("merged.png");
    ASSERT_TRUE (mergedArtwork.getParentDirectory().createDirectory() && mergedArtwork.replaceWithText ("x"));
    const auto before = shell (".dump\n");
    const auto size = libraryFile().getSize();
    // Eight pages a step: every phase of the migration (new columns, the merge, the rebuilt
    // tables, the removal of merged packs, the commit) is cut short at several points.
    constexpr juce::int64 step = 32 * 1024;
    int failedSteps = 0;
    bool opened = false;

    // The upper bound of four times the size ends the walk when the migration never succeeds;
    // opened then stays false and the test fails after the loop.
    for (auto limit = size; ! opened && limit < size * 4; limit += step)
    {
        SCOPED_TRACE (limit);
        LibraryChild child;
        child.folder = folder;
        child.fileSizeLimit = limit;
        juce::String output;
        child.run (&output);
        opened = output.contains ("RESULT=ready");

        // A migration from version 9 makes a backup copy, so the copies are removed to give each
        // child the same folder to start from.
        for (const auto& copy : folder.findChildFiles (juce::File::findFiles, false, "*.bak"))
            copy.deleteFile();

        if (opened)
            break;

        ++failedSteps;
        // These are ASSERTs because the next child starts from the file this one leaves; once it
        // has changed, later steps prove nothing.
        ASSERT_THAT (output.toStdString(), ::testing::HasSubstr ("RESULT=unreadable"));
        ASSERT_EQ (shell ("SELECT schemaVersion FROM DBInfo;\n"), "9");
        ASSERT_EQ (shell ("PRAGMA integrity_check;\n"), "ok");
        // Compared inside ASSERT_TRUE so that a failure doesn't print two very large dumps.
        ASSERT_TRUE (shell (".dump\n") == before) << "the library changed";
        ASSERT_TRUE (mergedArtwork.existsAsFile());
    }

    EXPECT_TRUE (opened);
    // More than 20 failures means that a limit 20 x 32 KiB = 640 KiB above the starting size was
    // still too small. A migration that needed less room would be cut short at too few points.
    EXPECT_GT (failedSteps, 20) << "the walk crossed the migration";
    EXPECT_EQ (shell ("SELECT schemaVersion FROM DBInfo;\n"), "14");
    // No table with a name like this may remain. In LIKE the "_" stands for any single character,
    // so the pattern is a little wider than the literal ending.
    EXPECT_EQ (shell ("SELECT count(*) FROM sqlite_master WHERE name LIKE '%_old';\n"), "0");
    EXPECT_FALSE (mergedArtwork.exists());
}

// 3 and 9 start from the pack layout, the others from the session layout. 3 also lacks the
// category table, 10 lacks three categories, and sessions have resetFile from 12 on. In OldLibrary
// 12 and 13 differ in the stored version number alone.
INSTANTIATE_TEST_SUITE_P (Versions, MigrationTest, ::testing::Values (3, 9, 10, 11, 12, 13));

// Run by CrashInTheMiddleLeavesTheOldFile: a copy of the program killed while it migrates.
TEST (CrashingMigration, DISABLED_DiesHalfWay)
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("CALDERWAVE_SAMPLES_MIGRATE", {});
    ASSERT_TRUE (path.isNotEmpty()) << "run by another test";

    // Static because SQLite takes a plain function pointer as its hook: a lambda can be turned
    // into one only without captures, and a static variable needs none.
    static juce::File marker;
    marker = juce::File (juce::SystemStats::getEnvironmentVariable ("CALDERWAVE_SAMPLES_MARKER", {}));

    samples::LibraryEnvironment environment;
    environment.userContentDirectory = juce::File (path).getParentDirectory();
    samples::setEnvironment (environment);

    // Built directly and not through Collection, whose open would already have migrated the file
    // before the hook could be set.
    samples::Database database { juce::File (path) };
    // The first row written inside the migration's transaction, before anything was told or stored.
    sqlite3_update_hook (database.getConnection()->getHandle(), [] (void*, int, const char*, const char*, sqlite3_int64)
    {
        // The marker has to come first: SIGKILL can't be caught, so nothing after it runs, neither
        // destructors nor a rollback.
        marker.create();
        std::raise (SIGKILL);
    }, nullptr);
    database.migrate (juce::SystemStats::getEnvironmentVariable ("CALDERWAVE_SAMPLES_MIGRATE_FROM", "0").getIntValue());
    // Reached when migrate returns without having changed a row. The marker is missing then too,
    // so the parent test fails as well.
    FAIL() << "the migration wrote fewer rows than expected";
}
