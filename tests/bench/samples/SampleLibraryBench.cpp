// Opening a performer's library, loading one session's pads and tracks, and searching tracks.
#include "samples/Collection.h"
#include "samples/DatabaseItem.h"
#include "samples/DatabaseView.h"
#include "samples/LibraryEnvironment.h"
#include "samples/SampleGrid.h"
#include "samples/SamplePack.h"
#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int trackCount = 10000;
constexpr int packCount = 200;
constexpr int padsPerSession = 64;

/** A library of 10,000 tracks and 200 packs, each with one 8x8 session whose pads play tracks. */
struct TemporaryFolder
{
    juce::File file;
    ~TemporaryFolder() { file.deleteRecursively(); }
};

const juce::File& libraryFolder()
{
    static const TemporaryFolder folder { []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("calderwave-bench-library", "", false);
        samples::LibraryEnvironment environment;
        environment.userContentDirectory = f;
        samples::setEnvironment (environment);

        auto* collection = samples::Collection::getInstance();
        collection->open();
        auto& db = *collection->getDatabase();
        db.beginTransaction (true);
        for (int t = 0; t < trackCount; ++t)
            db.insertOrFail ("sampleTracks", { { "name", "Track " + juce::String (t) + (t % 10 == 0 ? " kick" : "") },
                                               { "filePath", "/media/" + juce::String (t) + ".wav" }, { "bpm", 120.0 } });
        for (int p = 0; p < packCount; ++p)
        {
            const auto pack = db.insertOrFail ("samplePacks", { { "name", "Pack " + juce::String (p) } });
            const auto session = db.insertOrFail ("sampleSessions", { { "samplePackId", pack }, { "columnCount", 8 }, { "rowCount", 8 }, { "isDefault", 1 } });
            const auto grid = db.insertOrFail ("sampleGrids", { { "sampleSessionId", session } });
            for (int cell = 0; cell < padsPerSession; ++cell)
                db.insertOrFail ("samplePads", { { "sampleTrackId", 1 + (p * padsPerSession + cell) % trackCount }, { "sampleGridId", grid },
                                                 { "columnNo", cell % 8 }, { "rowNo", cell / 8 }, { "playModeId", 1 } });
            for (int column = 0; column < 8; ++column)
                db.insertOrFail ("samplePackColumns", { { "sampleSessionId", session }, { "columnNo", column }, { "effectId", 0 } });
        }
        db.commitTransaction();
        samples::Collection::deleteInstance();
        return f;
    }() };
    return folder.file;
}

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
    libraryFolder();
    for (auto _ : state)
    {
        openLibrary();
        auto& db = *samples::Collection::getInstance()->getDatabase();
        {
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
            if (pads.size() != padsPerSession)
                state.SkipWithError ("session not loaded");
            benchmark::DoNotOptimize (tracks.data());
        }
        samples::Collection::deleteInstance();
    }
}
BENCHMARK (BM_OpenLibraryAndLoadSession)->Unit (benchmark::kMillisecond);

static void BM_SearchTracksByName (benchmark::State& state)
{
    libraryFolder();
    openLibrary();
    auto& db = *samples::Collection::getInstance()->getDatabase();
    auto* view = db.createView();
    view->setQuery ("sampleTracks", {}, {}, { "kick" }, { "sampleTracks.name" }, "sampleTracks.name", true, {}, {}, false);

    for (auto _ : state)
    {
        view->refresh (false, true, false);
        if (view->getNumRows() != trackCount / 10)
            state.SkipWithError ("wrong search result");
        benchmark::DoNotOptimize (view->getValue (0, "sampleTracks.name"));
    }
    samples::Collection::deleteInstance();
}
BENCHMARK (BM_SearchTracksByName)->Unit (benchmark::kMillisecond);
