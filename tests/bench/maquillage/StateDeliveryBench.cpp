// Control states delivered to the skin's script handlers: the road every published state takes
// to the skin's JavaScript.
#include "control/ControlCenter.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "tests/bench/maquillage/MapAliases.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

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

/** The whole road: a worker thread posts to the control centre, whose state thread hands the
    states to the skin, whose message thread hands them to the script thread. Timed from the first
    post until the script has handled the last state. States of one address still waiting for the
    script merge into the newest, so the handler runs fewer times than states are posted: the
    counter handler_calls says how many times per batch. */
void BM_TenThousandStatesFromAWorkerThroughTheStateThread (benchmark::State& benchmarkState)
{
    constexpr int states = 10000;
    control::ControlCenter centre;
    const control::ControlAddress address (control::RegisterIndex (1));
    maquillage_bench::MapAliases aliases;
    aliases.add ("bench.level", address);

    std::atomic<int> handled { 0 };
    std::atomic<std::int64_t> calls { 0 };
    auto& manager = maquillage::GuiActionManager::getInstance();
    manager.addScriptFunction ("handled", [&handled, &calls] (const juce::Array<juce::var>& arguments) {
        handled = (int) arguments[0];
        ++calls;
        return juce::var();
    });
    manager.layoutWillLoad (nullptr, nullptr);
    manager.executeSkinScript ("function onLevel (alias, value) { handled (value); }", "bench.js");
    manager.setAliasTranslator (&aliases);
    manager.registerCommandHandler ("bench.level", "onLevel");
    int last = 0;

    for (auto _ : benchmarkState)
    {
        const auto first = last + 1;
        last += states;
        const auto start = std::chrono::steady_clock::now();

        std::thread poster ([&centre, &address, first, last] {
            for (int value = first; value <= last; ++value)
                centre.postControlState (control::ControlState (address, control::ControlValue::integer (value)));
        });

        while (handled.load() != last)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        benchmarkState.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        poster.join();
    }

    benchmarkState.SetItemsProcessed (benchmarkState.iterations() * states);
    benchmarkState.counters["handler_calls"] = (double) calls.load() / (double) benchmarkState.iterations();
    maquillage::GuiActionManager::deleteInstance();
}

BENCHMARK (BM_TenThousandStatesToScriptHandlers)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TenThousandStatesFromAWorkerThroughTheStateThread)->UseManualTime()->Unit (benchmark::kMillisecond);

} // namespace state_delivery_bench
