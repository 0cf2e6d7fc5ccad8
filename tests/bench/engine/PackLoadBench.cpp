// Loading a pack's 8 x 8 session into the grid from a library of 10,000 tracks: rows read, every pad
// attached to its rows, its clip's reader made in the background and handed to its processor.
#include "control/ControlCenter.h"
#include "engine/media/MediaLoader.h"
#include "engine/session/Session.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "tests/engine/TestPad.h"
#include "tests/engine/session/PackLibrary.h"

#include <benchmark/benchmark.h>

namespace pack_load_bench
{

constexpr int trackCount = 10000;

// A pad counts as done when it is not loading, so one without a clip does not hold up the wait.
// The first pad still loading ends the check.
bool padsLoaded (marlowfen_engine::Session& session)
{
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            if (session.getPad (c, r)->isLoading())
                return false;

    return true;
}

// Gives up after 60 s, so a pad that never finishes cannot hang the run.
void waitForPads (marlowfen_engine::Session& session)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;

    // Runs the message loop in steps of 1 ms instead of sleeping, so that messages posted to this
    // thread during the load are delivered while it waits.
    while (! padsLoaded (session) && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

void BM_Load64PadSessionFrom10000Tracks (benchmark::State& state)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("calderwave-bench-packs", "", false);
    folder.createDirectory();
    samples::LibraryEnvironment environment;
    environment.userContentDirectory = folder;
    samples::setEnvironment (environment);

    control::ControlCenter centre;
    // Opened before the database is fetched, as the reference is taken from it at once.
    samples::Collection::getInstance()->open();
    auto& database = *samples::Collection::getInstance()->getDatabase();
    session_tests::PackLibrary library (database, folder.getChildFile ("clips"));

    // Two packs, so that each round loads a pack other than the loaded one.
    juce::int64 packs[2];
    // One transaction around all the rows spares a commit for each track.
    database.beginTransaction (true);

    // Leaves room for the two packs of 8 x 8 = 64 clips: 10000 - 128 = 9872 tracks here, with
    // paths that serve only to fill the library.
    for (int t = 0; t < trackCount - 128; ++t)
        library.addTrack ("/nowhere/" + juce::String (t) + ".wav", 2.0);

    for (int p = 0; p < 2; ++p)
        packs[p] = library.addFilledPack ("Pack " + juce::String (p), 8, 8).pack;

    database.commitTransaction();

    {
        marlowfen_engine::Session::Options options;
        *options.features.findFlag ("Calderwave") = true;
        options.makePadProcessor = engine_tests::makeTestPads();
        options.isShiftHeld = [] { return true; };
        marlowfen_engine::Session session (nullptr, std::move (options));
        // Kept across iterations, so the packs alternate: 0, 1, 0, 1.
        int round = 0;

        for (auto _ : state)
        {
            session.loadSamplePackById (packs[round++ % 2]);
            waitForPads (session);
        }
    }

    // Only after the session's scope has closed, and with the folder deleted last.
    marlowfen_engine::MediaLoader::deleteInstance();
    samples::Collection::deleteInstance();
    samples::setEnvironment ({});
    folder.deleteRecursively();
}

} // namespace pack_load_bench

// Real time, since the readers are made on background threads whose work this thread's CPU time
// would miss.
BENCHMARK (pack_load_bench::BM_Load64PadSessionFrom10000Tracks)->Unit (benchmark::kMillisecond)->UseRealTime();
