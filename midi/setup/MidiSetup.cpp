/*
 * Keeps a table of controller mappings filed by input device name and brings it in line with the
 * names of the MIDI inputs. A change of those names reaches process, which marks mappings of
 * missing devices as unplugged, binds the known ones again and creates new ones up to the limit.
 * Control states take another path: stateChanged copies the table's mappings and feeds them one by
 * one. The lock is not recursive and is held just for table access, so calls into mappings and the
 * change signal happen outside it.
 */
#include "midi/setup/MidiSetup.h"

#include "control/ControlCenter.h"
#include "midi/controllers/MidiControllerList.h"

namespace midi
{

MidiSetup::MidiSetup (MidiInputs& i, control::ControlCenter& c, int maxMappings) : inputs (i), centre (c), limit (maxMappings)
{
    addInput ("midiInputsPin", midiInputsPin, {});
    addOutput ("changeTrigger", changeTrigger);
    inputs.getMidiInputsPin().connect (midiInputsPin);
    // Registered last, since states may arrive on the delivery thread from here on.
    centre.addListener (this);
}

MidiSetup::~MidiSetup()
{
    // Comes first, while the table is intact and the connections still stand.
    sendDeviceEvent ("Shutdown", true);
    centre.removeListener (this);
    inputs.getMidiInputsPin().disconnect (midiInputsPin);
    // Cancelled after the other steps, so that an update queued during them cannot outlive the
    // object.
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
    // A negative index gives null too. Loops over getNumMappings rely on this, as the lock is
    // released between the count and the access.
    return juce::isPositiveAndBelow (index, (int) table.size()) ? table[(size_t) index].second : nullptr;
}

core::Ref<MidiControllerMapping> MidiSetup::getMappingOfDevice (const juce::String& name) const
{
    const std::scoped_lock scoped (lock);

    // An empty name finds nothing, so several mappings without an input device can be added side
    // by side.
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
    // The entry stays filed under the name read here, even if the pin is changed later.
    const auto name = mapping->getInputDeviceNamePin().get();

    // Must stay outside the scope below, because the lookup takes the same lock and would
    // deadlock. The table changes on the message thread alone, so nothing slips in between.
    if (getMappingOfDevice (name) != nullptr)
        return;

    {
        const std::scoped_lock scoped (lock);
        table.emplace_back (name, mapping);
    }

    triggerAsyncUpdate();
}

// The predicate runs under the lock and must not call methods that take it.
core::Ref<MidiControllerMapping> MidiSetup::takeOut (const std::function<bool (const juce::String&, const MidiControllerMapping&)>& matches)
{
    const std::scoped_lock scoped (lock);
    const auto found = std::find_if (table.begin(), table.end(), [&] (const auto& entry) { return matches (entry.first, *entry.second); });

    if (found == table.end())
        return nullptr;

    // Holds the mapping across the erase, which would otherwise drop the table's reference under
    // the lock.
    auto taken = found->second;
    table.erase (found);
    return taken;
}

void MidiSetup::removeMapping (const core::Ref<MidiControllerMapping>& mapping)
{
    // The mapping goes outside the lock: its destruction may wait for its device.
    takeOut ([&] (const juce::String&, const MidiControllerMapping& entry) { return &entry == mapping.get(); });
    // Fires at once instead of queueing, even when no entry matched.
    handleAsyncUpdate();
}

void MidiSetup::removeMappingOfDevice (const core::Ref<MidiControllerMapping>& mapping)
{
    const auto name = mapping->getInputDeviceNamePin().get();

    // Entries may be filed under an empty name, and a nameless mapping must not remove one of
    // those.
    if (name.isNotEmpty())
        takeOut ([&] (const juce::String& device, const MidiControllerMapping&) { return device == name; });
}

void MidiSetup::getDeviceStatus (const juce::String& name, bool& inputOpen, bool& outputOpen) const
{
    const auto input = inputs.getInput (name);
    inputOpen = input != nullptr && input->isOpen();
    const auto mapping = getMappingOfDevice (name);
    outputOpen = mapping != nullptr && mapping->isOutputOpen();
}

void MidiSetup::resolvePendingMappings()
{
    for (int i = 0; i < getNumMappings(); ++i)
        if (const auto mapping = getMapping (i))
            mapping->resolvePendingMappings();
}

void MidiSetup::sendDeviceEvent (const juce::String& name, bool immediate)
{
    for (int i = 0; i < getNumMappings(); ++i)
        if (const auto mapping = getMapping (i))
            mapping->getOutputMappingSet().sendDeviceEvent (name, immediate);
}

void MidiSetup::bind (MidiControllerMapping& mapping, const juce::String& input, const juce::String& output)
{
    // Only the devices: a device that comes back keeps its switches as the user left them.
    mapping.getInputDeviceNamePin().set (input);
    mapping.getOutputDeviceNamePin().set (output);
}

void MidiSetup::createMappingFor (const juce::String& input, const juce::String& output)
{
    const auto mapping = createMapping();
    // Must precede addMapping, which files the entry under the input name set here.
    bind (*mapping, input, output);
    mapping->getEnablingInputPin().set (true);
    mapping->getOutputEnablingPin().set (true);
    mapping->getHiResPin().set (false);

    // The controller meant for the device, when the list knows one.
    if (mapping->getController() == nullptr && midiControllerList != nullptr)
        mapping->setController (midiControllerList->findByDeviceName (input));

    addMapping (mapping);
}

void MidiSetup::process (mapping::ChipPin* changed)
{
    if (changed != midiInputsPin)
        return;

    const auto names = midiInputsPin->get();

    // Missing devices keep their entries, which still count towards the limit: with a limit of 8,
    // eight entries leave no room for a ninth device even if some are unplugged.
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

    // Joins the triggers from addMapping into one callback, and also signals when devices merely
    // came back or went.
    triggerAsyncUpdate();
}

void MidiSetup::stateChanged (const control::ControlState& state)
{
    // Working on a copy keeps the lock free while feedState runs, so a mapping may ask for the
    // table without a deadlock.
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
