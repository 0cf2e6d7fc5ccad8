#pragma once

#include "control/StateChangeListener.h"
#include "mapping/TriggerPin.h"
#include "midi/mapping/MidiControllerMapping.h"

#include <functional>
#include <mutex>

namespace midi
{

/** Keeps a controller mapping for every MIDI input device the input manager opens: a new device
    gets one (up to the limit), a device that comes back gets its old one again, and a device that
    goes leaves its mapping unplugged. Every published control state goes to every mapping's
    feedback. "changeTrigger" fires when the table changes. The table is the message thread's;
    states arrive on the centre's delivery thread. */
class MidiSetup : public mapping::Chip, private juce::AsyncUpdater, private control::StateChangeListener
{
public:
    using MappingFactory = std::function<core::Ref<MidiControllerMapping>()>;

    /** Listens to the inputs' names and the centre's states. At most maxMappings devices get a
        mapping of their own. */
    MidiSetup (MidiInputs& inputs, control::ControlCenter& centre, int maxMappings = 8);
    /** Plays every device's "Shutdown" at once first. */
    ~MidiSetup() override;

    void process (mapping::ChipPin* changed) override;

    int getNumMappings() const;
    /** Null past the end. */
    core::Ref<MidiControllerMapping> getMapping (int index) const;
    /** The mapping of that input device, or null. */
    core::Ref<MidiControllerMapping> getMappingOfDevice (const juce::String& name) const;
    /** Made by the factory when there is one. */
    core::Ref<MidiControllerMapping> createMapping();
    /** Adds a mapping under its input device name; nothing when that name has one already. */
    void addMapping (const core::Ref<MidiControllerMapping>& mapping);
    void removeMapping (const core::Ref<MidiControllerMapping>& mapping);
    /** Removes the mapping filed under the mapping's input device name, which need not be that
        mapping (a restored slot replacing the one the scan made); no change signal. */
    void removeMappingOfDevice (const core::Ref<MidiControllerMapping>& mapping);
    /** Whether the device's input is open, and whether its mapping's output is. */
    void getDeviceStatus (const juce::String& name, bool& inputOpen, bool& outputOpen) const;
    /** Reads the mappings whose controls were not registered when their controller was attached. */
    void resolvePendingMappings();
    void setMappingFactory (MappingFactory factory) { makeMapping = std::move (factory); }
    void sendDeviceEvent (const juce::String& name, bool immediate);

    mapping::TriggerPin& getChangeTrigger() const noexcept { return *changeTrigger; }

private:
    MidiInputs& inputs;
    control::ControlCenter& centre;
    const int limit;
    mapping::StringArrayPin* const midiInputsPin = new mapping::StringArrayPin (this);
    mapping::TriggerPin* const changeTrigger = new mapping::TriggerPin (this);
    MappingFactory makeMapping;
    // Guards the table against the delivery thread, which only reads it.
    mutable std::mutex lock;
    std::vector<std::pair<juce::String, core::Ref<MidiControllerMapping>>> table;

    void handleAsyncUpdate() override { changeTrigger->fire(); }
    void stateChanged (const control::ControlState& state) override;
    void createMappingFor (const juce::String& input, const juce::String& output);
    /** Takes the entry out of the table; the caller lets the mapping go outside the lock. */
    core::Ref<MidiControllerMapping> takeOut (const std::function<bool (const juce::String&, const MidiControllerMapping&)>& matches);
    static void bind (MidiControllerMapping& mapping, const juce::String& input, const juce::String& output);
};

} // namespace midi
