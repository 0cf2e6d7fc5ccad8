// Importing a folder of 1,000 short generated WAV files into an empty library, each analysed for its
// length and tempo, against reading the same files' headers with `sox --info` (the goal: the import
// is limited by decoding, under twice sox's time).
#include "control/ControlCenter.h"
#include "engine/packs/ImportContext.h"
#include "engine/packs/PackCollection.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "tests/engine/session/PackLibrary.h"

#include <benchmark/benchmark.h>

namespace folder_import_bench
{

constexpr int fileCount = 1000;

/** A folder of fileCount WAV files of 0.1 to 1 s, written once per process. */
juce::File clipFolder()
{
    static const auto folder = []
    {
        const auto made = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("calderwave-bench-import", "", false);

        for (int i = 0; i < fileCount; ++i)
            session_tests::PackLibrary::writeClip (made.getChildFile ("clip " + juce::String (i) + ".wav"), 0.1 + (i % 10) * 0.1, 44100.0);

        return made;
    }();
    return folder;
}

void BM_ImportFolderOf1000Wavs (benchmark::State& state)
{
    const auto clips = clipFolder();
    control::ControlCenter centre;

    for (auto _ : state)
    {
        state.PauseTiming();
        const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("calderwave-bench-library", "", false);
        samples::LibraryEnvironment environment;
        environment.userContentDirectory = home;
        samples::setEnvironment (environment);
        samples::Collection::getInstance()->open();
        auto collection = std::make_unique<marlowfen_engine::PackCollection> (marlowfen_engine::PackCollection::Setup {});
        state.ResumeTiming();

        {
            auto context = collection->makeContext();
            benchmark::DoNotOptimize (context.importDirectory (clips));
        }

        state.PauseTiming();
        collection.reset();
        samples::Collection::deleteInstance();
        home.deleteRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_ImportFolderOf1000Wavs)->Unit (benchmark::kMillisecond)->Iterations (3);

void BM_SoxInfoOver1000Wavs (benchmark::State& state)
{
    const auto clips = clipFolder();

    for (auto _ : state)
    {
        // Arguments one by one: a single command text is split at blanks, single quotes and all.
        juce::ChildProcess sox;
        if (! sox.start (juce::StringArray { "sh", "-c", "sox --info \"$0\"/*.wav > /dev/null", clips.getFullPathName() })
            || ! sox.waitForProcessToFinish (600000) || sox.getExitCode() != 0)
        {
            state.SkipWithError ("sox --info did not read the files");
            break;
        }
    }
}
BENCHMARK (BM_SoxInfoOver1000Wavs)->Unit (benchmark::kMillisecond)->Iterations (3);

} // namespace folder_import_bench
