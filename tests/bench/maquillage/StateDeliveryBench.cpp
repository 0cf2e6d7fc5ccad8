// Control states delivered to the skin's script handlers: the road every published state takes
// to the skin's JavaScript.
#include "control/AliasTranslator.h"
#include "control/ControlCenter.h"
#include "maquillage/scripting/GuiActionManager.h"

#include <benchmark/benchmark.h>

namespace state_delivery_bench
{

/** Knows one alias, "bench.level", for one control address. */
class OneAlias : public control::AliasTranslator
{
public:
    explicit OneAlias (const control::ControlAddress& a) : address (a) {}

    bool findAddress (const juce::String& alias, control::ControlAddress& found) override
    {
        if (alias != "bench.level")
            return false;

        found = address;
        return true;
    }

    juce::String getAlias (const control::ControlAddress& a) override { return a == address ? "bench.level" : juce::String(); }
    void addControllable (control::Controllable&) override {}
    void addAlias (const juce::String&, const control::ControlAddress&) override {}
    void addSynonym (const juce::String&, const juce::String&) override {}
    void aliasesChanged() override {}
    void clear() override {}
    void pickRandomAddress (control::ControlAddress&) override {}

    control::ControlAddress address;
};

void BM_TenThousandStatesToScriptHandlers (benchmark::State& benchmarkState)
{
    constexpr int states = 10000;
    control::ControlAddress address;
    address.parse ("@ctl[7][1][][1]");
    OneAlias aliases (address);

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
