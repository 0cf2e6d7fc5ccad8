// The message thread's cost of a pad grid: 8 by 8 image-button pads, each with a level meter,
// all meters moving every frame and a few pads changing state, painted as the window's peer paints:
// the areas that changed. At 60 frames a second the goal is under 10% of one core, that is a frame
// in under 1.67 ms of the thread's processor time; the counter core_share_at_60fps gives the share
// measured (processor time of this thread per frame, times 60 a second), and padGridFullFrame the
// cost when the whole grid is painted every frame.
#include "control/ControlValue.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "maquillage/widgets/StylableImageButtonComponent.h"
#include "maquillage/widgets/WidgetPlugins.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace PadGridRepaintBench
{

constexpr int side = 8;
constexpr int padWidth = 80, padHeight = 60;

/** Pads with a picture, a text and a toggle look, each holding a meter bar at its left. */
juce::String makeSkin()
{
    juce::String xml;
    xml << "<application><head><style>"
           "<grid width='100%' height='100%'/>"
           "<pad width='" << padWidth << "' height='" << padHeight << "' background-image='pad.png' color='ffe0e0e0'"
           " color-active='ff000000' background-color-active='ff20a040' font-family='Liberation Sans' font-height='12'"
           " border-color='ff808080'/>"
           "<meter width='6' height='100%' xPositionning='left' background-color='ff30ff60'/>"
           "</style></head><body><block id='grid' class='grid'>";

    for (int i = 0; i < side * side; ++i)
        xml << "<button id='pad" << i << "' class='pad'>Pad " << i + 1 << "<param name='toggleable' value='true'/>"
            << "<block id='meter" << i << "' class='meter'/></button>";

    return xml << "</block></body></application>";
}

struct Grid
{
    Grid()
    {
        maquillage::installWidgetPlugins();
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("padgridbench", {}, false);
        folder.createDirectory();
        folder.getChildFile ("application.xml").replaceWithText (makeSkin());
        writePadPicture();
        source = std::make_unique<maquillage::SkinSourceFile> (folder.getFullPathName(), -1);
        window.setSize (side * padWidth, side * padHeight);
        layout().initialise (&window);
        loaded = layout().loadApplication (source.get(), true, true, true) == maquillage::LayoutManager::loaded;

        for (int i = 0; i < side * side && loaded; ++i)
        {
            auto* pad = layout().findComponent ("pad" + juce::String (i));
            auto* meter = layout().findComponent ("meter" + juce::String (i));
            loaded = pad != nullptr && meter != nullptr && meter->getHostedComponent() != nullptr;

            if (loaded)
            {
                pad->setBounds ((i % side) * padWidth, (i / side) * padHeight, padWidth, padHeight);
                pads.add (dynamic_cast<maquillage::StylableImageButtonComponent*> (pad->getHostedComponent()));
                meters.add (meter->getHostedComponent());
            }
        }
    }

    ~Grid()
    {
        maquillage::LayoutManager::deleteInstance();
        folder.deleteRecursively();
    }

    void writePadPicture() const
    {
        juce::Image picture (juce::Image::ARGB, padWidth, padHeight, true);
        juce::Graphics g (picture);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff404850), 0, 0, juce::Colour (0xff202428), 0, padHeight, false));
        g.fillRoundedRectangle (1.0f, 1.0f, padWidth - 2.0f, padHeight - 2.0f, 6.0f);
        juce::FileOutputStream out (folder.getChildFile ("pad.png"));
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }

    /** One frame: every meter shows a new level and a few pads change their state; then the
        areas that changed (or the whole grid) are painted as the window's peer would paint them. */
    void frame (int n, juce::Image& canvas, bool wholeGrid)
    {
        juce::RectangleList<int> changed;

        for (int i = 0; i < meters.size(); ++i)
        {
            const auto level = 0.5 + 0.5 * std::sin (0.2 * n + i);
            const auto height = juce::jmax (1, (int) (level * padHeight));
            const auto padArea = juce::Rectangle<int> ((i % side) * padWidth, (i / side) * padHeight, padWidth, padHeight);
            meters[i]->setBounds (0, padHeight - height, 6, height);
            changed.add (padArea.withWidth (6));

            if ((n + i) % 16 == 0 && pads[i] != nullptr)
            {
                pads[i]->setControlValue ({}, control::ControlValue::logic (((n + i) / 16) % 2 == 0));
                changed.add (padArea);
            }
        }

        juce::Graphics g (canvas);

        if (! wholeGrid)
            g.reduceClipRegion (changed);

        window.paintEntireComponent (g, false);
    }

    static maquillage::LayoutManager& layout() { return maquillage::LayoutManager::getInstance(); }

    juce::File folder;
    std::unique_ptr<maquillage::SkinSourceFile> source;
    juce::Component window;
    juce::Array<maquillage::StylableImageButtonComponent*> pads;
    juce::Array<juce::Component*> meters;
    bool loaded = false;
};

double threadSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

void runFrames (benchmark::State& state, bool wholeGrid)
{
    Grid grid;

    if (! grid.loaded)
    {
        state.SkipWithError ("the pad grid did not load");
        return;
    }

    juce::Image canvas (juce::Image::ARGB, grid.window.getWidth(), grid.window.getHeight(), true);
    int n = 0;
    const auto start = threadSeconds();

    for (auto _ : state)
        grid.frame (n++, canvas, wholeGrid);

    state.counters["core_share_at_60fps"] = n > 0 ? 60.0 * (threadSeconds() - start) / n : 0.0;
}

void padGridFrame (benchmark::State& state)
{
    runFrames (state, false);
}

void padGridFullFrame (benchmark::State& state)
{
    runFrames (state, true);
}

BENCHMARK (padGridFrame)->Unit (benchmark::kMillisecond);
BENCHMARK (padGridFullFrame)->Unit (benchmark::kMillisecond);

} // namespace PadGridRepaintBench
