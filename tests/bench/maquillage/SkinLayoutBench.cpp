// Loading and laying out a skin of 2,000 elements (goal: under 100 ms), and one layout pass after
// the window is resized (goal: under 8 ms).
#include "maquillage/scripting/SkinSourceFile.h"
#include "maquillage/layout/LayoutManager.h"

#include <benchmark/benchmark.h>

namespace SkinLayoutBench
{

// The rows count as elements too: 100 rows of 1 + 19 blocks make 2,000. The name of
// loadAndLayOut2000Elements repeats that total, so it goes stale if either constant changes.
constexpr int rows = 100;
constexpr int cellsPerRow = 19;

/** 100 rows of 19 cells each (2,000 elements with the rows), styled by classes with stacking,
    percentages, automatic sizes, margins and centring. */
juce::String makeSkin()
{
    juce::String xml;
    xml << "<application><head><style>"
           "<row width='100%' height='auto' yPositionning='top' padding='2'/>"
           "<cell width='auto' height='100%' xPositionning='left' margin='1' background-color='ff303030'/>"
           "<wide inherit-from='cell' min-width='20' max-width='200'/>"
           "<label width='60%' height='50%' xPositionning='center' yPositionning='center'/>"
           "</style></head><body>";

    for (int r = 0; r < rows; ++r)
    {
        // Row and cell ids are unique across the skin. The underscore in the cell ids matters:
        // without it, row 1 cell 12 and row 11 cell 2 would both be "cell112".
        xml << "<block id='row" << r << "' class='row'>";

        // Cells 0, 3, 6 and so on to 18 are "wide", so a row mixes 7 width-limited cells with 12
        // plain ones.
        for (int c = 0; c < cellsPerRow; ++c)
            xml << "<block id='cell" << r << "_" << c << "' class='" << (c % 3 == 0 ? "wide" : "cell") << "'/>";

        xml << "</block>";
    }

    return xml << "</body></application>";
}

struct Fixture
{
    Fixture()
    {
        // A root whose name has a dot names a manifest file, not a folder.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("skinbench", {}, false);
        folder.createDirectory();
        // The skin is written before the source is made on its folder, so there is a document to
        // find from the start.
        folder.getChildFile ("application.xml").replaceWithText (makeSkin());
        source = std::make_unique<FolderSource> (folder.getFullPathName(), -1);
        window.setSize (1920, 1080);
        maquillage::LayoutManager::getInstance().initialise (&window);
    }

    ~Fixture()
    {
        // The manager was given a pointer to window, a member. Deleting the manager in the
        // destructor's body ends it while window and source still exist, since members are
        // destroyed only after the body.
        maquillage::LayoutManager::deleteInstance();
        folder.deleteRecursively();
    }

    using FolderSource = maquillage::SkinSourceFile;

    juce::File folder;
    std::unique_ptr<FolderSource> source;
    juce::Component window;
};

void loadAndLayOut2000Elements (benchmark::State& state)
{
    Fixture fixture;
    auto& manager = maquillage::LayoutManager::getInstance();

    for (auto _ : state)
    {
        // Runs inside the timed loop, so each figure covers clearing the previous skin as well as
        // loading the next.
        manager.clear (true, false, true, false);

        if (manager.loadApplication (fixture.source.get(), true, true, true) != maquillage::LayoutManager::loaded)
            state.SkipWithError ("the skin did not load");
    }
}

void layoutPassAfterResize (benchmark::State& state)
{
    Fixture fixture;
    auto& manager = maquillage::LayoutManager::getInstance();
    auto* root = manager.loadApplication (fixture.source.get(), true, true, true) == maquillage::LayoutManager::loaded
                     ? manager.getRootComponent()
                     : nullptr;

    // A null root stands for both a failed load and a load that left no root component.
    if (root == nullptr)
    {
        state.SkipWithError ("the skin did not load");
        return;
    }

    bool wide = false;

    for (auto _ : state)
    {
        // Successive passes alternate between 1920x1080 and 1280x720, because a JUCE component
        // given the size it already has does not lay out again.
        wide = ! wide;
        root->setSize (wide ? 1920 : 1280, wide ? 1080 : 720);
    }
}

BENCHMARK (loadAndLayOut2000Elements)->Unit (benchmark::kMillisecond);
BENCHMARK (layoutPassAfterResize)->Unit (benchmark::kMillisecond);

} // namespace SkinLayoutBench
