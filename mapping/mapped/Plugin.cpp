#include "mapping/mapped/Plugin.h"

#include "mapping/mapped/Engine.h"
#include "mapping/mapped/Wrappers.h"

namespace mapped
{

namespace plugin
{
    template <typename Wrapper>
    void add (PrototypeFactory& registry, const char* key = nullptr)
    {
        auto* prototype = new Wrapper();
        registry.registerPrototype (prototype, key != nullptr ? juce::String (key) : prototype->getClassName());
    }
} // namespace plugin

Plugin::Plugin()
{
    using plugin::add;
    add<NullaryActionTrigger> (registry, "ActionTrigger");
    add<LogicActionTrigger> (registry);
    add<NormalActionTrigger> (registry);
    add<PolarActionTrigger> (registry);
    add<IntegerActionTrigger> (registry);
    add<RealActionTrigger> (registry);
    add<ScratchActionTrigger> (registry);
    add<ModifierActionTrigger> (registry);
    add<CommandSink> (registry);
    add<CommandSource> (registry);
    add<CommandViewer> (registry);
    add<KeyboardEventSource> (registry);
    add<MidiEventGenerator> (registry);
    add<MidiEventDispatch> (registry);
    add<MidiEventFilter> (registry);
    add<MidiEventValueRetriever> (registry);
    add<MidiEventSource> (registry);
    add<MidiIOSelector> (registry);
    add<MidiEventQueue> (registry);
    add<LogicInvert> (registry);
    add<LogicFilter> (registry);
    add<LogicAnd> (registry);
    add<LogicOr> (registry);
    add<LogicXor> (registry);
    add<LogicOn> (registry);
    add<LogicOff> (registry);
    add<LogicToTrigger> (registry);
    add<MidiEventToTrigger> (registry);
    add<NormalToTrigger> (registry);
    add<NormalInvert> (registry);
    add<NormalMap> (registry);
    add<NormalInRange> (registry);
    add<NormalCenter> (registry);
    add<NormalMapToPolar> (registry);
    add<NormalDiscretizeToInteger> (registry);
    add<NormalMapToInteger> (registry);
    add<NormalDiscretizeToSelector> (registry);
    add<NormalMapToIncDecSelector> (registry);
    add<NormalMapToSelector> (registry);
    add<PolarSign> (registry);
    add<PolarNorm> (registry);
    add<PolarAbs> (registry);
    add<NormalFactor> (registry);
    add<PolarFactor> (registry);
    add<IntegerNormalFactor> (registry);
    add<IntegerFactor> (registry);
    add<RoundedNormalIntegerFactor> (registry);
    add<NormalHistory> (registry);
    add<Countdown> (registry);
    add<Metronom> (registry);
    add<JogHandlerTick> (registry);
    add<JogHandlerPosition> (registry);
    // Two MIDI templates name the speed-encoded jog wheel: without it their jog would be left out.
    add<JogHandlerSpeed> (registry);
    add<MappingTestChip> (registry, "MappingTest");
    add<MappedTestChip> (registry, "MappedTest");
    add<GateCommand> (registry);
    add<GateDoubleValue> (registry);
    add<IntegerAccumulatorGate> (registry);
    add<GateLogicValue> (registry);
    add<GateIntegerValue> (registry);
    add<SwitchLogic> (registry);
    add<SwitchTrigger> (registry);
    add<SwitchInvLogic> (registry);
    add<SwitchInvTrigger> (registry);
    add<SwitchCommand> (registry);
    add<SyncedInputsSwitchCommand> (registry);
    add<SwitchInteger> (registry);
    add<IntegerAbs> (registry);
    add<IntegerDifferenciation> (registry);
    add<MidiValueWrappingDifferenciation> (registry);
    add<HiResMidiValueWrappingDifferenciation> (registry);
    add<RoundDoubleToInteger> (registry);
    add<IntegerSign> (registry);
}

void Plugin::fillClassNames (juce::StringArray& names) const
{
    juce::StringArray keys;
    registry.getNames (keys);
    names.addArray (keys);
}

graph_plugin::GraphEngine* Plugin::createEngine()
{
    return new Engine (*this);
}

void Plugin::destroyEngine (graph_plugin::GraphEngine* engine)
{
    delete engine;
}

} // namespace mapped
