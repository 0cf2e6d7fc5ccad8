#include "program/marlowfen/StoredMidiMappings.h"

#include "midi/controllers/MidiControllerList.h"
#include "midi/setup/MidiSetup.h"
#include "program/marlowfen/MidiMappingSlots.h"

namespace marlowfen_program
{

StoredMidiMappings::StoredMidiMappings (settings::SettingsManager& settingsManager, midi::MidiSetup& midiSetup)
    : settings (settingsManager), setup (midiSetup)
{
    for (const auto& slot : marlowfen_engine::MidiMappingSlots::restore (settings))
        restore (slot);

    restored = true;
    setup.getChangeTrigger().addListener (this);
    hearMappings();
}

StoredMidiMappings::~StoredMidiMappings()
{
    setup.getChangeTrigger().removeListener (this);
    stopHearing();
}

void StoredMidiMappings::restore (const settings::ControllerMappingPropertyValue& slot)
{
    const auto mapping = setup.createMapping();
    const auto& input = slot.getInputName();
    const auto& output = slot.getOutputName();

    if (input.isNotEmpty())
    {
        mapping->getInputDeviceNamePin().set (input);
        mapping->getEnablingInputPin().set (slot.getUseInput());
    }

    if (output.isNotEmpty())
    {
        mapping->getOutputDeviceNamePin().set (output);
        mapping->getOutputEnablingPin().set (slot.getUseOutput());
    }

    // A controller deleted since is replaced by the one made for the device, when there is one.
    core::Ref<control::Controller> controller;

    if (midi::midiControllerList != nullptr)
    {
        controller = midi::midiControllerList->findById (slot.getControllerId());

        if (controller == nullptr && input.isNotEmpty())
            controller = midi::midiControllerList->findByDeviceName (input);
    }

    mapping->setController (controller);

    // The set-up files mappings by input device: an output alone has nowhere to go.
    if (input.isEmpty())
        return;

    forcedByDevice[input] = slot.getForced();
    setup.removeMappingOfDevice (mapping);
    setup.addMapping (mapping);
}

void StoredMidiMappings::store()
{
    std::vector<settings::ControllerMappingPropertyValue> mappings;

    for (int i = 0; i < setup.getNumMappings(); ++i)
    {
        const auto mapping = setup.getMapping (i);

        if (mapping == nullptr)
            continue;

        const auto input = mapping->getInputDeviceNamePin().get();
        const auto controller = mapping->getController();
        const auto forced = forcedByDevice.find (input);
        mappings.emplace_back (input, mapping->getOutputDeviceNamePin().get(), controller != nullptr ? controller->getDocument().getId() : 0,
                               mapping->getEnablingInputPin().get(), mapping->getOutputEnablingPin().get(),
                               forced != forcedByDevice.end() && forced->second);
    }

    marlowfen_engine::MidiMappingSlots::store (settings, mappings, restored);
}

std::vector<mapping::ChipPin*> StoredMidiMappings::pinsOf (const midi::MidiControllerMapping& mapping)
{
    return { &mapping.getInputDeviceNamePin(), &mapping.getOutputDeviceNamePin(), &mapping.getEnablingInputPin(),
             &mapping.getOutputEnablingPin() };
}

void StoredMidiMappings::hearMappings()
{
    stopHearing();

    for (int i = 0; i < setup.getNumMappings(); ++i)
    {
        if (const auto mapping = setup.getMapping (i))
        {
            for (auto* pin : pinsOf (*mapping))
                pin->addListener (this);

            mapping->addListener (this);
            heard.push_back (mapping);
        }
    }
}

void StoredMidiMappings::stopHearing()
{
    for (const auto& mapping : heard)
    {
        for (auto* pin : pinsOf (*mapping))
            pin->removeListener (this);

        mapping->removeListener (this);
    }

    heard.clear();
}

void StoredMidiMappings::pinChanged (mapping::ChipPin* pin)
{
    if (pin == &setup.getChangeTrigger())
        hearMappings();

    store();
}

void StoredMidiMappings::controllerChanged (control::ControllerMappingBase*, core::Ref<control::Controller>)
{
    store();
}

} // namespace marlowfen_program
