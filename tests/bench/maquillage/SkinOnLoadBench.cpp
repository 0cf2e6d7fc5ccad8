// A skin's onLoad that registers 500 command handlers, then one state for each: the load of a
// script-heavy skin until every handler has heard its first state.
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "tests/bench/maquillage/MapAliases.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace skin_onload_bench
{

// The loop in skinText's onLoad repeats this number as a literal, so change both together. With
// 600 here and 500 there, heard would stop at 500 and the wait would run to its deadline.
constexpr int handlers = 500;

/** The controls of the handlers, "bench.0" … "bench.499". */
struct BenchControls
{
    BenchControls()
    {
        for (int i = 0; i < handlers; ++i)
        {
            control::ControlAddress address;
            // Aliases count from 0 and the last field of the address from 1: "bench.0" gets
            // "@ctl[7][1][][1]" and "bench.499" gets "@ctl[7][1][][500]".
            address.parse ("@ctl[7][1][][" + juce::String (i + 1) + "]");
            addresses.push_back (address);
            aliases.add ("bench." + juce::String (i), address);
        }
    }

    std::vector<control::ControlAddress> addresses;
    maquillage_bench::MapAliases aliases;
};

// The onLoad script sits in an XML attribute, so its less-than sign has to be written as an entity
// and its strings take single quotes.
const char* const skinText = R"xml(<application>
  <head><script>
    var heard = 0;
    function onState (alias, value) { ++heard; }
  </script></head>
  <body onLoad="for (var i = 0; i &lt; 500; ++i) registerCommandHandler ('bench.' + i, 'onState');">
    <block id="panel"/>
  </body>
</application>)xml";

// Tests the condition before dispatching anything, so one that already holds returns true at once.
// Returns false when a minute passes without it holding.
bool runMessagesUntil (const std::function<bool()>& condition)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        // Messages queued with callAsync are delivered only while this loop runs. The 1 ms slice
        // bounds how long a condition that has come true goes unnoticed.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    return true;
}

void BM_SkinOnLoadWith500Handlers (benchmark::State& benchmarkState)
{
    // No "." in the name: a source takes such a root for a document.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("onloadbench", {}, false);
    folder.createDirectory();
    folder.getChildFile ("application.xml").replaceWithText (skinText);
    maquillage::SkinSourceFile source (folder.getFullPathName(), -1);

    juce::Component window;
    window.setSize (800, 600);
    BenchControls controls;

    auto& layout = maquillage::LayoutManager::getInstance();
    layout.initialise (&window, nullptr, maquillage::LayoutManager::defaultParameterSettingId,
                       maquillage::LayoutManager::defaultDataSourceSettingId, false, true);
    auto& actions = *layout.getGuiActionManager();
    // Set before the first load, because onLoad registers its handlers by alias.
    layout.setAliasTranslator (&controls.aliases);

    for (auto _ : benchmarkState)
    {
        if (layout.loadApplication (&source, -1, true, true, true) != maquillage::LayoutManager::loaded)
        {
            benchmarkState.SkipWithError ("the skin did not load");
            // Leaves the loop rather than the function, so the manager and the temporary folder
            // are still cleaned up below.
            break;
        }

        // The states arrive as the control centre's do, after what onLoad asked for.
        juce::MessageManager::callAsync ([&] {
            // Sends one state per address, 500 in all. The lambda holds references to locals and
            // runs from the wait below, while they are still alive.
            for (const auto& address : controls.addresses)
                actions.stateChanged (control::ControlState (address, control::ControlValue::normal (0.5)));
        });

        // Each check runs a script of its own, so the polling is part of the measured time.
        if (! runMessagesUntil ([&] { return layout.evaluateScript ("heard", "bench").getIntValue() >= handlers; }))
        {
            benchmarkState.SkipWithError ("the handlers did not hear their states");
            break;
        }
    }

    // Comes before the locals go out of scope, as the manager was handed pointers to window,
    // source and the aliases.
    maquillage::LayoutManager::deleteInstance();
    folder.deleteRecursively();
}

BENCHMARK (BM_SkinOnLoadWith500Handlers)->Unit (benchmark::kMillisecond);

} // namespace skin_onload_bench
