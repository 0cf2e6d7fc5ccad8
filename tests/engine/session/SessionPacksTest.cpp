/*
 * Tests the path from a pack's database rows to the pads, mixer and published texts of a session,
 * and back again when pads are edited, files dropped or packs created. The library helper writes
 * rows and clips, and a load then applies the grid size, pad rows and mixer settings at once,
 * while the media arrive later. Checks on media therefore wait for the pads first, and checks on
 * changes made directly in the tables run the message loop until the session has followed. Most
 * tests hold one session and switch packs in it; the ones about reopening and destruction make
 * several.
 */
#include "tests/engine/session/PackFixture.h"

#include "ombra/media/AsynchronousAudioFormatReader.h"
#include "ombra/media/CachedAudioReader.h"
#include "ombra/media/ExtendedAudioFormatReader.h"
#include "ombra/media/SparseAudioFormatReader.h"
#include "ombra/sources/PlayerAudioCursor.h"

namespace session_tests
{

using marlowfen_engine::Pad;
using marlowfen_engine::Session;

// Cells are addressed as column, then row. Two of the 64 files are deleted before the load, so 62
// pads should load and two should be reported.
TEST_F (PackFixture, LoadingAPackFillsTheGridAndReportsMissingMediaByName)
{
    auto& s = makePackSession();
    const auto pack = library().addFilledPack ("Beat", 8, 8);
    const auto gone1 = clipFolder.getChildFile (PackLibrary::cellName ("Beat", 2, 5) + ".wav");
    const auto gone2 = clipFolder.getChildFile (PackLibrary::cellName ("Beat", 7, 7) + ".wav");
    ASSERT_TRUE (gone1.deleteFile() && gone2.deleteFile());

    s.loadSamplePackById (pack.pack);
    ASSERT_TRUE (waitForPads());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return ! missingAlerts.isEmpty(); }));
    // A column's pads may not have begun loading when the others have ended (a slow machine).
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return countPads (loadedPads) == 62; }, 30000))
        << countPads (loadedPads) << " pads loaded";

    EXPECT_EQ (s.getSamplePackId(), pack.pack);
    EXPECT_EQ (s.getColumnCount(), 8);
    EXPECT_EQ (s.getRowCount(), 8);
    EXPECT_EQ (s.getPad (3, 4)->getMediaName(), PackLibrary::cellName ("Beat", 3, 4));
    EXPECT_NE (testPadOf (*s.getPad (3, 4)).getSource(), nullptr);

    // The pads of missing files keep their rows (the pack is unchanged) but hold nothing to play.
    auto& missingPad = *s.getPad (2, 5);
    EXPECT_EQ (missingPad.getPadState(), Pad::empty);
    // The row is what still gives the pad its media name, although there is no file to play.
    ASSERT_NE (missingPad.getPadRow(), nullptr);
    EXPECT_EQ (missingPad.getMediaName(), PackLibrary::cellName ("Beat", 2, 5));

    // One alert covers both files, with one path per line and the lower column first.
    ASSERT_EQ (missingAlerts.size(), 1);
    EXPECT_EQ (juce::StringArray::fromLines (missingAlerts[0]),
               (juce::StringArray { gone1.getFullPathName(), gone2.getFullPathName() }));
    EXPECT_EQ (s.getPublishedString (Session::packNameCommand), "Beat");
    EXPECT_TRUE (s.getPublishedString (Session::packArtworkThumbCommand).endsWith ("_thumb.png"));
}

TEST_F (PackFixture, SavingChangesAndReloadingGivesTheSamePads)
{
    const auto pack = library().addFilledPack ("Beat", 8, 8);
    const auto dropped = library().addClipTrack ("dropped");
    juce::StringArray before;

    {
        // The reference stays inside this block because the session is replaced further down.
        auto& s = makePackSession();
        s.loadSamplePackById (pack.pack);
        ASSERT_TRUE (waitForPads());

        s.getPad (0, 0)->setPlayModeId (2);
        ASSERT_TRUE (s.getPad (4, 1)->attachRow (database().getSampleTrack (dropped), false, true));
        s.getPad (5, 5)->clear (true);
        // The attached track loads in the background, so the description is taken only once the
        // pads have settled.
        ASSERT_TRUE (waitForPads());
        before = describePads();
        // The descriptions run column by column with eight rows each, so pad (4, 1) is entry 4 * 8
        // + 1 = 33.
        EXPECT_TRUE (before[4 * 8 + 1].startsWith (clipFolder.getChildFile ("dropped.wav").getFullPathName() + "|0|"));
        // Takes the second field, the play mode: for "path|2|0" the first cut leaves "2|0" and the
        // second leaves "2".
        EXPECT_EQ (before[0].fromFirstOccurrenceOf ("|", false, false).upToFirstOccurrenceOf ("|", false, false), "2");
        // A cleared pad has an empty path and -1 in both other fields.
        EXPECT_EQ (before[5 * 8 + 5], "|-1|-1");
    }

    // The pending row saves run as the session goes; the next one opens the last pack at start.
    auto& s = makePackSession();
    // The id is known straight away, but the load itself only happens once the message loop runs.
    EXPECT_EQ (s.getStartupPackId(), pack.pack);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return s.getSamplePackId() == pack.pack; }));
    ASSERT_TRUE (waitForPads());
    EXPECT_EQ (describePads(), before);
}

// Sizes are read from rows that may hold any number, so each is cut to a whole number from 0 to 8.
TEST_F (PackFixture, StoredGridSizesAreKeptWithinTheGrid)
{
    struct Case { double columns, rows; int expectedColumns, expectedRows; };

    auto& s = makePackSession();
    const auto track = library().addClipTrack ("clip");

    // 3.7 gives 3 because fractions are dropped and not rounded, and -4 gives 0. 1e12 does not fit
    // an int, so it must be limited before it is converted: converting a double that is out of
    // range is undefined.
    for (auto c : { Case { 12, 6, 8, 6 }, Case { 3.7, 8, 3, 8 }, Case { 0, 0, 0, 0 }, Case { 1, 1, 1, 1 },
                    Case { -4, 2, 0, 2 }, Case { 1e12, 1e12, 8, 8 } })
    {
        const auto name = juce::String (c.columns) + "x" + juce::String (c.rows);
        const auto pack = library().addPack (name, c.columns, c.rows);

        // Columns 0, 2 and 7 can fall inside a grid of eight; 9 and 11 lie outside every grid. All
        // pads sit in row 0, so they fit as soon as there is one row.
        for (int column : { 0, 2, 7, 9, 11 })
            library().addPad (pack.grid, track, column, 0);

        s.loadSamplePackById (pack.pack);
        EXPECT_EQ (s.getColumnCount(), c.expectedColumns) << name;
        EXPECT_EQ (s.getRowCount(), c.expectedRows) << name;

        // Pads stored beyond the grid in use stay in the library but are not loaded.
        int inGrid = 0;
        // Three columns hold the pads at 0 and 2, so 2 are expected; eight columns hold all 3, and
        // a grid without rows holds none.
        for (int column : { 0, 2, 7 })
            inGrid += c.expectedRows > 0 && column < c.expectedColumns ? 1 : 0;

        EXPECT_EQ (countPads ([] (Pad& p) { return p.getPadRow() != nullptr; }), inGrid) << name;

        // The parameter is the column count as a share of eight, so 3 columns read 0.375.
        const float columnsParameter = s.getAudioProcessor()->getSessionParameter (marlowfen_engine::SessionAudioProcessor::activeColumns);
        EXPECT_FLOAT_EQ (columnsParameter, (float) c.expectedColumns / 8.0f) << name;
    }
}

// The address of a pad's source shows whether the pad was loaded again: the same pointer means
// that it was left alone.
TEST_F (PackFixture, LoadingTheLoadedPackAgainKeepsItsPadsButAnotherPackReplacesThem)
{
    auto& s = makePackSession();
    const auto first = library().addFilledPack ("One", 2, 2);
    const auto second = library().addFilledPack ("Two", 2, 2);
    s.loadSamplePackById (first.pack);
    ASSERT_TRUE (waitForPads());
    auto* clip = testPadOf (*s.getPad (1, 1)).getSource();
    ASSERT_NE (clip, nullptr);

    s.loadSamplePackById (first.pack);
    EXPECT_EQ (testPadOf (*s.getPad (1, 1)).getSource(), clip);

    // A pack id that no row has keeps the loaded pack.
    s.loadSamplePackById (first.pack + 1000);
    s.loadSamplePackByProductId ("no such product");
    EXPECT_EQ (s.getSamplePackId(), first.pack);

    s.loadSamplePackByProductId ("test.Two");
    EXPECT_EQ (s.getSamplePackId(), second.pack);
    // Checked before waiting, since the old clip has to be gone as soon as the pack switches and
    // not only when its replacement arrives.
    EXPECT_NE (testPadOf (*s.getPad (1, 1)).getSource(), clip);
    ASSERT_TRUE (waitForPads());
    EXPECT_EQ (s.getPad (1, 1)->getMediaName(), PackLibrary::cellName ("Two", 1, 1));
}

TEST_F (PackFixture, ColumnRowsSetTheMixerAndAPackSwitchResetsIt)
{
    auto& s = makePackSession();
    const auto mixed = library().addPack ("Mixed", 4, 4);
    // Column 1 gets volume 0.25, mute on and colour 3, all different from the defaults that the
    // second pack must bring back.
    library().addColumn (mixed.session, 1, 0.25, true, 3);
    library().addColumn (mixed.session, 42, 0.5, true, 3);   // beyond the grid: ignored
    const auto plain = library().addPack ("Plain", 4, 4);

    s.loadSamplePackById (mixed.pack);
    EXPECT_NEAR (s.getMixerChannel (1)->getVolume(), 0.25, 1e-6);
    EXPECT_TRUE (s.getMixerChannel (1)->isMute());
    EXPECT_EQ (s.getMixerChannel (1)->getColorId(), 3);
    EXPECT_FALSE (s.getMixerChannel (2)->isMute());

    // No column row is added for this pack, so the channel has nothing to read and must return to
    // its defaults instead of keeping the last pack's mix.
    s.loadSamplePackById (plain.pack);
    EXPECT_NEAR (s.getMixerChannel (1)->getVolume(), 1.0, 1e-6);
    EXPECT_FALSE (s.getMixerChannel (1)->isMute());
    // The default colour depends on the column, hence the index passed here.
    EXPECT_EQ (s.getMixerChannel (1)->getColorId(), marlowfen_engine::MixerChannel::getDefaultColorId (1));
}

TEST_F (PackFixture, DeletingTheLoadedPackEmptiesItsTextsButKeepsItsId)
{
    auto& s = makePackSession();
    const auto pack = library().addFilledPack ("Gone", 2, 2);
    s.loadSamplePackById (pack.pack);
    ASSERT_TRUE (waitForPads());

    // Deletes the row in the table without telling the session, which has to notice the change
    // while the message loop runs.
    ASSERT_TRUE (database().deleteWhere (samples::SamplePack::tableName, { { "id", pack.pack } }));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return s.getSamplePack() == nullptr && s.getColumnCount() == 0; }));

    for (auto command : { Session::packNameCommand, Session::packArtworkCommand, Session::packArtworkThumbCommand,
                          Session::packProductIdCommand })
        EXPECT_EQ (s.getPublishedString ((std::uint16_t) command), "") << command;

    EXPECT_EQ (countPads ([] (Pad& p) { return p.getPadRow() != nullptr; }), 0);
}

TEST_F (PackFixture, TheGridFollowsThePacksDefaultSession)
{
    auto& s = makePackSession();
    const auto pack = library().addFilledPack ("Two sizes", 2, 2);
    // Starts as not default, so the first load must pick the pack's own session. Its 6 by 5 size
    // shows later which session is in use.
    const auto other = database().insertOrFail (samples::SampleSession::tableName,
                                                { { "samplePackId", pack.pack }, { "isDefault", false },
                                                  { "columnCount", 6 }, { "rowCount", 5 } });
    library().addGrid (other, 0);
    s.loadSamplePackById (pack.pack);
    ASSERT_EQ (s.getSampleSessionId(), pack.session);

    // The pack's own session list follows the table on the message thread; the session then switches.
    database().update (samples::SampleSession::tableName, { { "isDefault", true } }, { { "id", other } });
    // The new default is set before the old one is cleared, so the pack has two for a moment but
    // is never without one.
    database().update (samples::SampleSession::tableName, { { "isDefault", false } }, { { "id", pack.session } });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return s.getSampleSessionId() == other; }));
    EXPECT_EQ (s.getColumnCount(), 6);
    EXPECT_EQ (s.getRowCount(), 5);

    // Deleting it leaves the pack with its first session, which becomes the default again.
    database().deleteWhere (samples::SampleSession::tableName, { { "id", other } });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return s.getSampleSessionId() == pack.session; }));
    EXPECT_EQ (s.getColumnCount(), 2);
}

// With two more grids than the pack came with, the session still takes its size from its row but
// leaves every pad without one.
TEST_F (PackFixture, ASessionWithMoreThanTwoGridsLoadsNoPads)
{
    auto& s = makePackSession();
    const auto pack = library().addFilledPack ("Damaged", 2, 2);
    library().addGrid (pack.session, 1);
    library().addGrid (pack.session, 0);
    s.loadSamplePackById (pack.pack);
    EXPECT_EQ (s.getColumnCount(), 2);
    EXPECT_EQ (countPads ([] (Pad& p) { return p.getPadRow() != nullptr; }), 0);
}

TEST_F (PackFixture, NewUserPacksGetUniqueNamesAndSizesWithinTheGrid)
{
    struct Case { const char* json; const char* name; int columns, rows; };

    auto& s = makePackSession();

    // The order matters: the second case repeats the first name and so becomes "Beat (1)". The SQL
    // text must be stored as a plain name. Sizes are limited to 1 to 8, so 1000 gives 8 and -3
    // gives 1; unlike a stored size, a new pack's is never 0. A count that is not a number ends as
    // 1 and a missing one as 8.
    for (auto c : { Case { R"({"name":"Beat","columnCount":4,"rowCount":2})", "Beat", 4, 2 },
                    Case { R"({"name":"Beat","columnCount":4,"rowCount":2})", "Beat (1)", 4, 2 },
                    Case { R"({"name":"Say \"hi\"); DROP TABLE samplePacks;--","columnCount":1000,"rowCount":-3})",
                           "Say \"hi\"); DROP TABLE samplePacks;--", 8, 1 },
                    Case { R"({"columnCount":"many"})", "New Pack", 1, 8 } })
    {
        const auto id = s.newSamplePack (c.json);
        ASSERT_NE (id, Session::noPack) << c.json;
        EXPECT_EQ (s.getSamplePackId(), id);
        EXPECT_EQ (s.getSamplePack()->getName(), c.name);
        EXPECT_TRUE (s.getSamplePack()->isUser());
        EXPECT_TRUE (s.getSamplePack()->getProductId().contains ("user.")) << s.getSamplePack()->getProductId();
        EXPECT_EQ (s.getColumnCount(), c.columns) << c.json;
        EXPECT_EQ (s.getRowCount(), c.rows) << c.json;
        // A new pack gets a column row for each column in use, counted after the limit is applied.
        EXPECT_EQ (database().getSamplePackColumnsOfSession (s.getSampleSessionId()).size(), c.columns);
        EXPECT_NE (s.getMainGridId(), -1);
    }

    const auto loaded = s.getSamplePackId();

    // Text that is not JSON, or is JSON but not an object, creates no pack and leaves the loaded
    // one in place.
    for (auto hostile : { "", "]]", "[1,2]", "\"Beat\"", "{\"name\":" })
    {
        EXPECT_EQ (s.newSamplePack (hostile), Session::noPack) << hostile;
        EXPECT_EQ (s.getSamplePackId(), loaded);
    }
}

TEST_F (PackFixture, DroppedFilesFillFreeCellsUntilTheGridEnds)
{
    auto& s = makePackSession();
    const auto pack = library().addPack ("Drop", 8, 8);
    s.loadSamplePackById (pack.pack);

    juce::StringArray paths;
    // Two digits keep the names in numeric order even when sorted as text.
    for (int i = 0; i < 20; ++i)
        paths.add (library().clip ("drop" + juce::String (i).paddedLeft ('0', 2)).getFullPathName());

    // The importer rejects one file: it takes no cell.
    int imported = 0;
    // Stands in for the real import: -1 means that the file was rejected, any other value is the
    // id of its track.
    const auto importFile = [&] (const juce::File& file) -> juce::int64 {
        if (file.getFileName() == "drop01.wav")
            return -1;
        ++imported;
        return library().addTrack (file.getFullPathName(), 0.1);
    };

    // Starts at column 6, row 6 and fills downwards, then goes on at the top of the next column.
    // That leaves 2 cells in column 6 and 8 in column 7.
    s.importFilesToGrid (paths, 0, 6, 6, importFile);
    ASSERT_TRUE (waitForPads());

    // Files past the last free cell are imported too: 20 paths less the rejected one.
    EXPECT_EQ (imported, 19);
    EXPECT_EQ (s.getPad (6, 6)->getMediaName(), "drop00");
    // drop01 was rejected and leaves no gap, so drop02 follows drop00 directly. drop03 to drop10
    // then fill column 7.
    EXPECT_EQ (s.getPad (6, 7)->getMediaName(), "drop02");
    EXPECT_EQ (s.getPad (7, 0)->getMediaName(), "drop03");
    EXPECT_EQ (s.getPad (7, 7)->getMediaName(), "drop10");
    EXPECT_EQ (countPads ([] (Pad& p) { return p.getPadRow() != nullptr; }), 10);
    EXPECT_EQ (database().getSamplePadsOfGrid (pack.grid).size(), 10);
}

// Filling along rows from column 2, row 0 of a 3 by 3 grid reaches the row's end after one file,
// so the next two go to (0, 1) and (1, 1).
TEST_F (PackFixture, DroppedFoldersAreWalkedAndModifiersFillAlongRows)
{
    auto& s = makePackSession();
    const auto pack = library().addPack ("Rows", 3, 3);
    s.loadSamplePackById (pack.pack);
    const auto folder = clipFolder.getChildFile ("dropped");
    for (auto name : { "a", "b", "sub/c" })
        PackLibrary::writeClip (folder.getChildFile (juce::String (name) + ".wav"), 0.05);

    // Set before the import, which would otherwise fill down column 2.
    importAlongRows = true;
    // The folder is searched with its subfolders, which is how c is found. The relative path takes
    // none of the cells checked below.
    s.importFilesToGrid ({ folder.getFullPathName(), "relative/name.wav" }, 0, 2, 0,
                         [&] (const juce::File& file) { return library().addTrack (file.getFullPathName(), 0.05); });
    ASSERT_TRUE (waitForPads());

    EXPECT_EQ (s.getPad (2, 0)->getMediaName(), "a");
    EXPECT_EQ (s.getPad (0, 1)->getMediaName(), "b");
    EXPECT_EQ (s.getPad (1, 1)->getMediaName(), "c");
}

/** How many media readers and play cursors exist, of every kind a pad's clip is made of. */
std::vector<int> liveMedia()
{
    // One count for each kind, compared as a whole list, so a surplus of one kind cannot be hidden
    // by a shortfall in another.
    return { ombra::ExtendedAudioFormatReader::liveInstances.load(), ombra::CachedAudioReader::liveInstances.load(),
             ombra::AsynchronousAudioFormatReader::liveInstances.load(), ombra::SparseAudioFormatReader::liveInstances.load(),
             ombra::PlayerAudioCursor::liveInstances.load() };
}

// Sessions come and go while readers are still on their way to their pads.
TEST_F (PackFixture, ASessionDestroyedWhileItsPadsLoadLeavesNothingBehind)
{
    const auto pack = library().addFilledPack ("Busy", 8, 8);
    // Counted before any session of this test exists, so it is the level that must be reached
    // again at the end.
    const auto before = liveMedia();

    for (int round = 0; round < 3; ++round)
    {
        auto& s = makePackSession();
        s.loadSamplePackById (pack.pack);
        // Proves that the session is destroyed in the middle of loading; with every pad finished
        // the round would test nothing.
        EXPECT_TRUE (s.getPad (7, 7)->isLoading());
        session.reset();
        // Delivers messages posted before the session ended, which must cope with its absence.
        ASSERT_TRUE (test_support::runPostedMessages());
    }

    // The readers still on their way are released as they arrive.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return liveMedia() == before; }, 20000))
        << liveMedia()[0] << " readers left, " << before[0] << " before";
}

} // namespace session_tests
