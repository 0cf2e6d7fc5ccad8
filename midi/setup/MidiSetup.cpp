#include "midi/setup/MidiSetup.h"

#include "control/ControlCenter.h"

namespace midi
{

MidiSetup::MidiSetup (MidiInputs& i, control::ControlCenter& c, int maxMappings) : inputs (i), centre (c), limit (maxMappings)
{
    addInput ("midiInputsPin", midiInputsPin, {});
    addOutput ("changeTrigger", changeTrigger);
    inputs.getMidiInputsPin().connect (midiInputsPin);
    centre.addListener (this);
}

MidiSetup::~MidiSetup()
{
    sendDeviceEvent ("Shutdown", true);
    centre.removeListener (this);
    inputs.getMidiInputsPin().disconnect (midiInputsPin);
    cancelPendingUpdate();
}

int MidiSetup::getNumMappings() const
{
    const std::scoped_lock scoped (lock);
    return (int) table.size();
}

core::Ref<MidiControllerMapping> MidiSetup::getMapping (int index) const
{
    const std::scoped_lock scoped (lock);
    return juce::isPositiveAndBelow (index, (int) table.size()) ? table[(size_t) index].second : nullptr;
}

core::Ref<MidiControllerMapping> MidiSetup::getMappingOfDevice (const juce::String& name) const
{
    const std::scoped_lock scoped (lock);

    for (const auto& [device, mapping] : table)
        if (device == name && name.isNotEmpty())
            return mapping;

    return nullptr;
}

core::Ref<MidiControllerMapping> MidiSetup::createMapping()
{
    return makeMapping ? makeMapping() : core::Ref<MidiControllerMapping> (new MidiControllerMapping (centre, inputs));
}

void MidiSetup::addMapping (const core::Ref<MidiControllerMapping>& mapping)
{
    const auto name = mapping->getInputDeviceNamePin().get();

    if (getMappingOfDevice (name) != nullptr)
        return;

    {
        const std::scoped_lock scoped (lock);
        table.emplace_back (name, mapping);
    }

    triggerAsyncUpdate();
}

void MidiSetup::removeMapping (const core::Ref<MidiControllerMapping>& mapping)
{
    std::vector<std::pair<juce::String, core::Ref<MidiControllerMapping>>> removed;
    {
        const std::scoped_lock scoped (lock);
        const auto found = std::find_if (table.begin(), table.end(), [&] (const auto& entry) { return entry.second == mapping; });

        if (found != table.end())
        {
            removed.push_back (*found);
            table.erase (found);
        }
    }
    // The mapping goes outside the lock: its destruction may wait for its device.
    removed.clear();
    handleAsyncUpdate();
}

void MidiSetup::sendDeviceEvent (const juce::String& name, bool immediate)
{
    for (int i = 0; i < getNumMappings(); ++i)
        if (const auto mapping = getMapping (i))
            mapping->getOutputMappingSet().sendDeviceEvent (name, immediate);
}

void MidiSetup::bind (MidiControllerMapping& mapping, const juce::String& input, const juce::String& output)
{
    mapping.getInputDeviceNamePin().set (input);
    mapping.getOutputDeviceNamePin().set (output);
    mapping.getEnablingInputPin().set (true);
    mapping.getOutputEnablingPin().set (true);
}

void MidiSetup::createMappingFor (const juce::String& input, const juce::String& output)
{
    const auto mapping = createMapping();
    bind (*mapping, input, output);
    mapping->getHiResPin().set (false);
    addMapping (mapping);
}

void MidiSetup::process (mapping::ChipPin* changed)
{
    if (changed != midiInputsPin)
        return;

    const auto names = midiInputsPin->get();

    for (int i = 0; i < getNumMappings(); ++i)
        if (const auto mapping = getMapping (i); ! names.contains (mapping->getInputDeviceNamePin().get()))
            mapping->markUnplugged();

    for (const auto& name : names)
    {
        const auto output = inputs.getPairedOutputName (name);

        if (const auto mapping = getMappingOfDevice (name))
            bind (*mapping, name, output);
        else if (getNumMappings() < limit)
            createMappingFor (name, output);
    }

    triggerAsyncUpdate();
}

void MidiSetup::stateChanged (const control::ControlState& state)
{
    std::vector<core::Ref<MidiControllerMapping>> mappings;
    {
        const std::scoped_lock scoped (lock);

        for (const auto& [name, mapping] : table)
            mappings.push_back (mapping);
    }

    // Each mapping filters the echoes of its own device's commands.
    for (const auto& mapping : mappings)
        mapping->feedState (state);
}

} // namespace midi
