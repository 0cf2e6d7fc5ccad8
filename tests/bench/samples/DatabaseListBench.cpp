// The library list over 10,000 tracks on screen: what the message thread does for one search and
// for scrolling a page. A search keystroke must cost less than a frame (16 ms).
#include "samples/Collection.h"
#include "samples/DatabaseViewListBoxComponent.h"
#include "samples/LibraryEnvironment.h"
#include "tests/samples/FakeBrowserSkin.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int trackCount = 10000;

/** A library of 10,000 tracks listed by name, bpm and path in a 400 x 600 list. */
struct ListOfTracks
{
    ListOfTracks()
    {
        samples::LibraryEnvironment environment;
        environment.userContentDirectory = folder;
        samples::setEnvironment (environment);
        auto* collection = samples::Collection::getInstance();
        collection->open();
        auto& db = *collection->getDatabase();
        db.beginTransaction (true);
        for (int t = 0; t < trackCount; ++t)
            db.insertOrFail ("sampleTracks", { { "name", "Track " + juce::String (t) + (t % 10 == 0 ? " kick" : "") },
                                               { "filePath", "/media/" + juce::String (t) + ".wav" }, { "bpm", 120.0 } });
        db.commitTransaction();

        view = db.createView();
        view->setQuery ("sampleTracks", {}, {}, {}, { "sampleTracks.name" }, "sampleTracks.name", true, {}, {}, false);
        list = std::make_unique<samples::DatabaseViewListBoxComponent> (*view);
        list->setCellTemplate ("<row height=\"20\" text=\"{{sampleTracks.name}} {{sampleTracks.bpm}} {{sampleTracks.filePath}}\"/>");
        list->setSearchBarVisible (true);
        list->attachToView();
        list->setBounds (0, 0, 400, 630);
        list->getListBox().updateContent();
    }

    ~ListOfTracks()
    {
        list.reset();
        samples::Collection::deleteInstance();
        samples::setEnvironment ({});
        folder.deleteRecursively();
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("calderwave-bench-list", "", false);
    samples_test::FakeBrowserSkin skin;
    samples::DatabaseView* view = nullptr;
    std::unique_ptr<samples::DatabaseViewListBoxComponent> list;
};

/** One search as the list runs it once typing pauses: the view's new terms and query, then the
    visible rows filled again. Each iteration types the next of a few texts. */
void BM_SearchKeystroke (benchmark::State& state)
{
    ListOfTracks tracks;
    const juce::StringArray typed { "k", "ki", "kic", "kick", "Track 1", "Track 12", "Track 123", "" };
    int next = 0;

    for (auto _ : state)
    {
        tracks.view->setFilterTerms (juce::StringArray (typed[next++ % typed.size()]), true);
        tracks.list->getListBox().updateContent();
    }

    state.counters["rows"] = tracks.view->getNumRows();
}
BENCHMARK (BM_SearchKeystroke)->Unit (benchmark::kMillisecond);

/** Scrolling one page of 30 rows further each time, through rows whose values are not cached. */
void BM_ScrollPage (benchmark::State& state)
{
    ListOfTracks tracks;
    auto& listBox = tracks.list->getListBox();
    int top = 0;

    for (auto _ : state)
    {
        top = (top + 30) % (trackCount - 30);
        listBox.scrollToEnsureRowIsOnscreen (top + 29);
        listBox.scrollToEnsureRowIsOnscreen (top);
        listBox.updateContent();
    }
}
BENCHMARK (BM_ScrollPage)->Unit (benchmark::kMillisecond);

} // namespace
