// Control states delivered to the skin's script handlers: the road every published state takes
// to the skin's JavaScript.
#include "control/ControlCenter.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "tests/bench/maquillage/MapAliases.h"

#include <benchmark/benchmark.h>

namespace state_delivery_bench
{

void BM_TenThousandStatesToScriptHandlers (benchmark::State& benchmarkState)
{
    constexpr int states = 10000;
    control::ControlAddress address;
    address.parse ("@ctl[7][1][][1]");
    maquillage_bench::MapAliases aliases;
    aliases.add ("bench.level", address);

    auto& manager = maquillage::GuiActionManager::getInstance();
    manager.layoutWillLoad (nullptr, nullptr);
    manager.executeSkinScript ("var total = 0;\nfunction onLevel (alias, value) { total += value; }", "bench.js");
    manager.setAliasTranslator (&aliases);
    manager.registerCommandHandler ("bench.level", "onLevel");

    for (auto _ : benchmarkState)
    {
        for (int i = 0; i < states; ++i)
            manager.stateChanged (control::ControlState (address, control::ControlValue::normal (0.5)));

        juce::String result;
        manager.runScript ("total", result, "bench", 0, true);
        benchmark::DoNotOptimize (result);
    }

    benchmarkState.SetItemsProcessed (benchmarkState.iterations() * states);
    maquillage::GuiActionManager::deleteInstance();
}

BENCHMARK (BM_TenThousandStatesToScriptHandlers)->Unit (benchmark::kMillisecond);

} // namespace state_delivery_bench
