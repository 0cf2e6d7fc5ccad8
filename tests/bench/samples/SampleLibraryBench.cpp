// Opening a performer's library, loading one session's pads and tracks, and searching tracks.
// BM_PlainSqliteReadingTheSameRows is the reference for the open: SQLite alone opening the same file
// and reading the same rows (the goal: the library's open within 1.5 times it).
#include "samples/Collection.h"
#include "samples/DatabaseItem.h"
#include "samples/DatabaseView.h"
#include "samples/LibraryEnvironment.h"
#include "samples/SampleGrid.h"
#include "samples/SamplePack.h"
#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace
{

// The sizes below feed the checks as well as the data: 200 packs of 64 pads make 12,800 pads, more
// than the 10,000 tracks, so the pads' track ids wrap round.
constexpr int trackCount = 10000;
constexpr int packCount = 200;
constexpr int padsPerSession = 64;

/** A library of 10,000 tracks and 200 packs, each with one 8x8 session whose pads play tracks. */
struct TemporaryFolder
{
    juce::File file;
    // The owner is a function-local static, so the folder outlives the benchmarks and is deleted
    // when the program exits.
    ~TemporaryFolder() { file.deleteRecursively(); }
};

// The library is built on the first call and the same folder is returned afterwards. That first
// call is slow, so each benchmark makes it before its timed loop.
const juce::File& libraryFolder()
{
    static const TemporaryFolder folder { []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("calderwave-bench-library", "", false);
        samples::LibraryEnvironment environment;
        environment.userContentDirectory = f;
        // The environment has to be in place before the collection opens, so that the library file
        // is made under the temporary folder.
        samples::setEnvironment (environment);

        auto* collection = samples::Collection::getInstance();
        collection->open();
        auto& db = *collection->getDatabase();
        // One transaction spans all the inserts: 10,000 tracks and 75 rows for each of 200 packs,
        // 25,000 in all. Without it SQLite would commit each row by itself.
        db.beginTransaction (true);
        // Tracks 0, 10, 20 and so on get " kick" in their names, which gives the 1,000 hits that
        // BM_SearchTracksByName expects.
        for (int t = 0; t < trackCount; ++t)
            db.insertOrFail ("sampleTracks", { { "name", "Track " + juce::String (t) + (t % 10 == 0 ? " kick" : "") },
                                               { "filePath", "/media/" + juce::String (t) + ".wav" }, { "bpm", 120.0 } });
        for (int p = 0; p < packCount; ++p)
        {
            const auto pack = db.insertOrFail ("samplePacks", { { "name", "Pack " + juce::String (p) } });
            const auto session = db.insertOrFail ("sampleSessions", { { "samplePackId", pack }, { "columnCount", 8 }, { "rowCount", 8 }, { "isDefault", 1 } });
            const auto grid = db.insertOrFail ("sampleGrids", { { "sampleSessionId", session } });
            // The remainder plus 1 keeps track ids within 1 to 10,000: at p = 156, cell 15 gives
            // 9999 and so track 10,000, and cell 16 wraps to track 1. Cells fill row by row, so
            // cell 10 is column 2, row 1.
            for (int cell = 0; cell < padsPerSession; ++cell)
                db.insertOrFail ("samplePads", { { "sampleTrackId", 1 + (p * padsPerSession + cell) % trackCount }, { "sampleGridId", grid },
                                                 { "columnNo", cell % 8 }, { "rowNo", cell / 8 }, { "playModeId", 1 } });
            for (int column = 0; column < 8; ++column)
                db.insertOrFail ("samplePackColumns", { { "sampleSessionId", session }, { "columnNo", column }, { "effectId", 0 } });
        }
        db.commitTransaction();
        // The instance used for filling is dropped, so that a benchmark opens the library anew
        // instead of finding this one open.
        samples::Collection::deleteInstance();
        return f;
    }() };
    return folder.file;
}

// Leaves the collection open; the caller ends the session with deleteInstance().
void openLibrary()
{
    samples::LibraryEnvironment environment;
    environment.userContentDirectory = libraryFolder();
    samples::setEnvironment (environment);
    samples::Collection::getInstance()->open();
}

} // namespace

static void BM_OpenLibraryAndLoadSession (benchmark::State& state)
{
    // Builds the library outside the timing; openLibrary() would otherwise do it within the first
    // iteration.
    libraryFolder();
    for (auto _ : state)
    {
        openLibrary();
        auto& db = *samples::Collection::getInstance()->getDatabase();
        {
            // These objects wrap items handed out by the database, so an inner scope destroys them
            // before the collection is deleted. Pack 100 is the one inserted at p = 99, whose pads
            // play tracks 6337 to 6400.
            samples::SamplePack pack (db.getSamplePack (packCount / 2));
            auto* session = pack.getSession (0);
            std::vector<std::unique_ptr<samples::SamplePad>> pads;
            std::vector<std::unique_ptr<samples::SampleTrack>> tracks;
            for (auto* gridItem : db.getSampleGridsOfSession (session->getId()))
                for (auto* padItem : db.getSamplePadsOfGrid (gridItem->getId()))
                {
                    pads.push_back (std::make_unique<samples::SamplePad> (padItem));
                    tracks.push_back (std::make_unique<samples::SampleTrack> (db.getSampleTrack (pads.back()->getSampleTrackId())));
                }
            // A load that finds fewer pads would look fast, so the count is checked against the
            // full 8 x 8 grid.
            if (pads.size() != padsPerSession)
                state.SkipWithError ("session not loaded");
            benchmark::DoNotOptimize (tracks.data());
        }
        // Closing counts towards the time here, as sqlite3_close does in the reference.
        samples::Collection::deleteInstance();
    }
}
BENCHMARK (BM_OpenLibraryAndLoadSession)->Unit (benchmark::kMillisecond);

static void BM_PlainSqliteReadingTheSameRows (benchmark::State& state)
{
    // The first call of libraryFolder() builds the file, so the search for it finds one even when
    // this benchmark runs alone.
    const auto file = libraryFolder().findChildFiles (juce::File::findFiles, true, "*.marlowfendb").getFirst();
    // Prepares the statement, binds the id to its single placeholder, hands each row to the
    // callback and returns the number of rows.
    const auto readAll = [] (sqlite3* db, const char* sql, sqlite3_int64 id, auto&& eachRow) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2 (db, sql, -1, &statement, nullptr);
        sqlite3_bind_int64 (statement, 1, id);
        int rows = 0;
        while (sqlite3_step (statement) == SQLITE_ROW)
        {
            // Asking for each column as text makes SQLite decode the whole row; stepping alone
            // could leave values unread.
            for (int c = 0; c < sqlite3_column_count (statement); ++c)
                benchmark::DoNotOptimize (sqlite3_column_text (statement, c));
            eachRow (statement);
            ++rows;
        }
        sqlite3_finalize (statement);
        return rows;
    };

    for (auto _ : state)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec (db, "PRAGMA locking_mode = EXCLUSIVE; PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        readAll (db, "SELECT * FROM samplePacks WHERE id = ?", packCount / 2, [] (sqlite3_stmt*) {});
        sqlite3_int64 session = 0;
        // Column 0 is taken as the id here and for the grids, and column 1 of samplePads as the
        // track id. SELECT * follows the order of the table's columns, so these indexes must
        // change with the schema.
        readAll (db, "SELECT * FROM sampleSessions WHERE samplePackId = ?", packCount / 2, [&] (sqlite3_stmt* s) { session = sqlite3_column_int64 (s, 0); });
        std::vector<sqlite3_int64> grids, tracks;
        readAll (db, "SELECT * FROM sampleGrids WHERE sampleSessionId = ?", session, [&] (sqlite3_stmt* s) { grids.push_back (sqlite3_column_int64 (s, 0)); });
        int pads = 0;
        for (auto grid : grids)
            pads += readAll (db, "SELECT * FROM samplePads WHERE sampleGridId = ?", grid, [&] (sqlite3_stmt* s) { tracks.push_back (sqlite3_column_int64 (s, 1)); });
        // One query per pad's track, as the library benchmark asks for its tracks one by one.
        for (auto track : tracks)
            readAll (db, "SELECT * FROM sampleTracks WHERE id = ?", track, [] (sqlite3_stmt*) {});
        if (pads != padsPerSession)
            state.SkipWithError ("session not read");
        sqlite3_close (db);
    }
}
BENCHMARK (BM_PlainSqliteReadingTheSameRows)->Unit (benchmark::kMillisecond);

static void BM_SearchTracksByName (benchmark::State& state)
{
    libraryFolder();
    openLibrary();
    auto& db = *samples::Collection::getInstance()->getDatabase();
    auto* view = db.createView();
    view->setQuery ("sampleTracks", {}, {}, { "kick" }, { "sampleTracks.name" }, "sampleTracks.name", true, {}, {}, false);

    for (auto _ : state)
    {
        // The query is set once outside the loop, so an iteration measures the refresh, the row
        // count and one value read.
        view->refresh (false, false);
        if (view->getNumRows() != trackCount / 10)
            state.SkipWithError ("wrong search result");
        benchmark::DoNotOptimize (view->getValue (0, "sampleTracks.name"));
    }
    samples::Collection::deleteInstance();
}
BENCHMARK (BM_SearchTracksByName)->Unit (benchmark::kMillisecond);
