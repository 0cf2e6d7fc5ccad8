#pragma once

#include "base/core/Ref.h"
#include "mapping/CommandSink.h"
#include "mapping/CommandSource.h"
#include "mapping/EventMapping.h"
#include "mapping/PresetSettings.h"
#include "mapping/graph/GraphModel.h"
#include "mapping/midi/MidiEvent.h"

namespace midi
{

/** One mapping of a device's input set: its entry (events and target command), name and preset
    settings, and the chip graph built from the preset's template. Events fed to it run through the
    graph, whose commands go to the dispatch callback; a probe captures the first command instead.
    Thread of the set that owns it. */
class MidiMapping : public core::RefCounted
{
public:
    using Dispatch = control::CommandSink::Callback;

    /** Null when the settings name no MIDI preset or its graph cannot be built. */
    static core::Ref<MidiMapping> build (const control::EventMapping& entry, const mapping::PresetSettings& settings,
                                         Dispatch dispatch, void* set);

    /** Takes new settings: the same preset keeps the graph and only takes the parameters, another
        preset builds a new graph. False (nothing changed) when that cannot be built. */
    bool rebuild (const mapping::PresetSettings& newSettings);

    const control::EventMapping& getEntry() const noexcept { return entry; }
    const mapping::PresetSettings& getSettings() const noexcept { return settings; }
    const juce::String& getName() const noexcept { return name; }
    void setName (const juce::String& newName) { name = newName; }
    /** The first command's address; the invalid address without one. */
    control::ControlAddress getTarget() const;

    /** Runs the event through the graph input of the mapping's event with its key (or the only one). */
    void feed (const MidiEvent& event);
    /** Feeds the event while the commands are captured: the first one comes back, nothing is
        dispatched. An empty command when the graph made none. */
    control::ControlCommand probe (const MidiEvent& event);
    /** Dispatches a command as the graph would. */
    void dispatch (const control::ControlCommand& command);

private:
    MidiMapping (const control::EventMapping& entry, Dispatch dispatch, void* set);

    control::EventMapping entry;
    mapping::PresetSettings settings;
    juce::String name;
    core::Ref<graph::GraphModel> model;
    control::CommandSink* sink = nullptr;
    const Dispatch dispatchCallback;
    void* const set;
    std::optional<control::ControlCommand> captured;
    bool capturing = false;

    bool buildGraph (const mapping::PresetSettings& newSettings);
    bool applyParameters (graph::GraphModel& graph, const mapping::PresetSettings& newSettings) const;
    static void receive (const control::ControlCommand& command, void* self);
};

} // namespace midi
