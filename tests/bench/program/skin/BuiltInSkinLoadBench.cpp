// The built-in skin from its files to the first painted frame of its main window at 1280 x 800:
// the documents read and laid out, its scripts run, every element painted once. The goal is under
// 400 ms on 2 cores.
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinSourceFile.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace built_in_skin_load_bench
{

void BM_BuiltInSkinToFirstFrame (benchmark::State& state)
{
    maquillage::SkinSourceFile source (juce::File (CALDERWAVE_SOURCE_DIR).getChildFile ("program/skin").getFullPathName(), -1);
    juce::Component window;
    window.setSize (1280, 800);

    auto& layout = maquillage::LayoutManager::getInstance();
    layout.initialise (&window, nullptr, maquillage::LayoutManager::defaultParameterSettingId,
                       maquillage::LayoutManager::defaultDataSourceSettingId, false, true);
    juce::Image frame (juce::Image::RGB, 1280, 800, true);

    for (auto _ : state)
    {
        if (layout.loadApplication (&source, -1, true, true, true) != maquillage::LayoutManager::loaded
            || layout.getRootComponent() == nullptr)
        {
            state.SkipWithError ("the built-in skin did not load");
            break;
        }

        auto* root = layout.getRootComponent();
        root->setBounds (window.getLocalBounds());
        juce::Graphics g (frame);
        root->paintEntireComponent (g, true);
    }

    maquillage::LayoutManager::deleteInstance();
}

BENCHMARK (BM_BuiltInSkinToFirstFrame)->Unit (benchmark::kMillisecond);

} // namespace built_in_skin_load_bench
