/*
 * Turns MIDI events into control commands by running them through a chip graph made from a
 * preset's template. Building and rebuilding meet in buildGraph, which replaces the current graph
 * only when the new one is complete, so a failed rebuild leaves the mapping working as before. An
 * event enters through feed at one of the graph's event sources, and a command leaving the graph
 * arrives in receive. From there it goes to the dispatch callback or, during a probe, is held back
 * for the caller.
 */
#include "midi/mapping/MidiMapping.h"

#include "mapping/graph/SingleGraphPluginFactory.h"
#include "mapping/graph/XmlGraphReader.h"
#include "mapping/mapped/PluginHolder.h"
#include "mapping/midi/MidiEventSource.h"
#include "midi/event/MidiEventKey.h"
#include "midi/presets/MidiPreset.h"

namespace midi
{

namespace
{
    // The one plugin the chip graphs of every mapping are made with.
    const juce::String pluginKey = "midi";

    // Null when the graph has no object of that name or its chip is of another type, so callers
    // must check the result.
    template <typename ChipType>
    ChipType* findChip (const graph::GraphModel& graph, const juce::String& name)
    {
        const auto object = graph.findObjectByName (name);
        return object != nullptr ? dynamic_cast<ChipType*> (static_cast<mapping::Chip*> (object->getEngineObject())) : nullptr;
    }
} // namespace

MidiMapping::MidiMapping (const control::EventMapping& e, Dispatch d, void* s) : entry (e), dispatchCallback (d), set (s) {}

core::Ref<MidiMapping> MidiMapping::build (const control::EventMapping& entry, const mapping::PresetSettings& settings, Dispatch dispatch, void* set)
{
    core::Ref<MidiMapping> mapping (new MidiMapping (entry, dispatch, set));
    return mapping->buildGraph (settings) ? mapping : nullptr;
}

bool MidiMapping::rebuild (const mapping::PresetSettings& newSettings)
{
    // With the same preset the running graph is kept and only its port values change. Another
    // preset, compared by pointer, needs a new graph.
    if (newSettings.getPreset() == settings.getPreset() && model != nullptr && applyParameters (*model, newSettings))
    {
        settings = newSettings;
        return true;
    }

    return buildGraph (newSettings);
}

bool MidiMapping::buildGraph (const mapping::PresetSettings& newSettings)
{
    const auto* preset = dynamic_cast<const MidiPreset*> (newSettings.getPreset());

    if (preset == nullptr)
        return false;

    graph::SingleGraphPluginFactory factory (&mapped::PluginHolder::getInstance().getPlugin (pluginKey));
    graph::XmlGraphReader reader (factory);

    if (! reader.readText (preset->getGraphTemplate()))
        return false;

    auto graph = reader.getModel();
    auto* newSink = findChip<control::CommandSink> (*graph, "command");
    auto* action = findChip<control::CommandSource> (*graph, "action-0");

    // The last check that can fail. The members are untouched up to here and must stay so.
    if (newSink == nullptr || action == nullptr || ! applyParameters (*graph, newSettings))
        return false;

    // Propagated before the sink listens: a template whose "action-0" only hands the target on to
    // several action chips needs them all to know it, and nothing may be dispatched while building.
    if (const auto* command = entry.getFirstCommand())
        action->setPrototype (*command, true);

    // Cuts the old graph off from this mapping while model still holds it.
    if (sink != nullptr)
        sink->clearCallback();

    newSink->setCallback (&MidiMapping::receive, this);
    model = graph;
    sink = newSink;
    // Keeps the values as given; the preset's ranges are applied only on the way into the graph.
    settings = newSettings;
    return true;
}

bool MidiMapping::applyParameters (graph::GraphModel& graph, const mapping::PresetSettings& newSettings) const
{
    const auto* preset = dynamic_cast<const MidiPreset*> (newSettings.getPreset());

    if (preset == nullptr)
        return false;

    // Stored values come from files and editors: the preset's ranges apply before any chip sees them.
    for (const auto& [objectName, ports] : preset->limitParameters (newSettings.getParameters()))
        if (const auto object = graph.findObjectByName (objectName))
            for (const auto& [port, value] : ports)
                object->setPortValue (port, value, false);

    return true;
}

control::ControlAddress MidiMapping::getTarget() const
{
    const auto* command = entry.getFirstCommand();
    return command != nullptr ? command->getAddress() : control::ControlAddress();
}

void MidiMapping::feed (const MidiEvent& event)
{
    if (model == nullptr)
        return;

    // A hand-edited file may list an event twice: the first with the key is the mapping's input.
    auto index = 0;

    // If no event matches, index stays 0 and the event goes to "event-0"; a match on the second
    // event selects "event-1".
    for (int i = 0; i < entry.getEventCount(); ++i)
    {
        if (const auto* own = dynamic_cast<const MidiEvent*> (entry.getEvent (i)); own != nullptr && controlOfKey (keyOf (*own)) == controlOfKey (keyOf (event)))
        {
            index = i;
            break;
        }
    }

    if (auto* source = findChip<MidiEventSource> (*model, "event-" + juce::String (index)))
        source->setInputEvent (event);
}

// Works only because the graph's commands arrive while feed is still running. The reset keeps an
// earlier probe's command from being returned, and a default command means that nothing came out.
control::ControlCommand MidiMapping::probe (const MidiEvent& event)
{
    capturing = true;
    captured.reset();
    feed (event);
    capturing = false;
    return captured.value_or (control::ControlCommand());
}

void MidiMapping::dispatch (const control::ControlCommand& command)
{
    if (dispatchCallback != nullptr)
        dispatchCallback (command, set);
}

void MidiMapping::receive (const control::ControlCommand& command, void* self)
{
    auto& mapping = *static_cast<MidiMapping*> (self);

    if (! mapping.capturing)
        mapping.dispatch (command);
    else if (! mapping.captured)
        mapping.captured = command;
}

} // namespace midi
