/*
 * Wires a learn window for command groups to the stream of incoming MIDI events. Each event
 * reaching the input pin is offered to the table and then passed on, while the engine works on the
 * table and preset list through the adapter. The parts refer to one another, so they are built
 * from the lists up to the engine and taken down in reverse.
 */
#include "midi/learning/MidiEventSequenceLiveMapper.h"

#include "control/ControlCenter.h"
#include "control/DeviceChoiceList.h"

namespace midi
{

MidiEventSequenceLiveMapper::MidiEventSequenceLiveMapper (MidiEventMappingSet& inputSet, const control::EventMapping& entry, int index,
                                                          control::LiveMappingQuestion ask,
                                                          const control::PresetRegistry<MidiMappingPreset>* registry)
    : set (inputSet),
      target (entry),
      modifierTarget (entry.isModifierMapping()),
      presetList (std::make_unique<MidiPresetListModel> (inputSet.getControlCenter(), entry, registry)),
      table (std::make_unique<MidiMappingTableModel>()),
      adapter (std::make_unique<MidiEventSequenceLiveMappingEngineAdapter> (*presetList, *table)),
      engine (std::make_unique<control::EventSequenceLiveMappingEngine> (*adapter, inputSet, entry, index, std::move (ask)))
{
    addInput ("input", input, {});
    addOutput ("output", output);
}

MidiEventSequenceLiveMapper::~MidiEventSequenceLiveMapper()
{
    // The window holds references to all the other parts and the engine to the adapter, so users
    // go before what they use.
    window = nullptr;
    engine = nullptr;
    adapter = nullptr;
    table = nullptr;
    presetList = nullptr;
}

void MidiEventSequenceLiveMapper::process (mapping::ChipPin* changed)
{
    if (changed != input)
        return;

    // Setting the output pin must not count as an event.
    const auto event = input->get();

    // The table takes its events under its own lock and tells its listeners on the message thread.
    if (modifierTarget || ! set.isModifierEvent (event))
        table->addEvent (event);

    output->set (event);
}

juce::Component* MidiEventSequenceLiveMapper::createWindow (juce::Component* parent)
{
    auto& centre = set.getControlCenter();
    const auto title = "Complex midi control mapping for \"" + target.getName (centre) + "\"";
    control::DeviceChoiceList devices;

    // Without a command the device list stays empty and the window opens all the same.
    if (const auto* command = target.getFirstCommand())
        centre.getDeviceChoices (command->getAddress(), devices);

    window = std::make_unique<MidiLiveSequenceMappingWindow> (*engine, *adapter, *presetList, *table, title, juce::String(), devices);
    showWindow (*window, parent);
    engine->start();
    // The window stays owned here; the caller gets a plain pointer that is valid until
    // deleteWindow or the next createWindow.
    return window.get();
}

} // namespace midi
