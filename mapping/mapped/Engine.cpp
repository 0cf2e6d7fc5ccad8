#include "mapping/mapped/Engine.h"

#include "mapping/EnumPin.h"
#include "mapping/TriggerPin.h"
#include "mapping/ValuePins.h"
#include "mapping/mapped/Plugin.h"

#include <algorithm>

namespace mapped
{

Engine::Engine (Plugin& owner) : GraphEngine (owner), plugin (owner) {}

Chip* Engine::find (lube::Id id) const
{
    const auto found = byId.find (id.getValue());
    return found != byId.end() ? found->second : nullptr;
}

bool Engine::createObject (const juce::String& className, lube::Id id)
{
    auto chip = plugin.create (className);

    if (chip == nullptr)
        return false;

    // A second object under an id takes the id over; the first stays in the graph, unreachable by id.
    byId[id.getValue()] = chip.get();
    chips.push_back (chip);
    return true;
}

void Engine::removeObject (lube::Id id)
{
    auto* chip = find (id);

    if (chip == nullptr)
        return;

    byId.erase (id.getValue());
    chips.erase (std::find_if (chips.begin(), chips.end(), [chip] (const core::Ref<Chip>& c) { return c.get() == chip; }));
}

juce::String Engine::getClassName (lube::Id id) const
{
    const auto* chip = find (id);
    return chip != nullptr ? chip->getClassName() : juce::String();
}

void* Engine::getObject (lube::Id id) const
{
    const auto* chip = find (id);
    return chip != nullptr ? chip->getChip() : nullptr;
}

void Engine::openObjectWindow (lube::Id id)
{
    if (auto* chip = find (id))
        chip->openWindow();
}

namespace engine
{
    void describe (const mapping::PinTable& pins, int direction, graph_plugin::PortDescriptorList& ports)
    {
        for (const auto& [name, pin] : pins)
        {
            if (dynamic_cast<const mapping::TriggerPin*> (pin) != nullptr)
                ports.addTriggerPort (name, direction);
            else if (dynamic_cast<const mapping::LogicPin*> (pin) != nullptr)
                ports.addLogicPort (name, direction);
            else if (const auto* choice = dynamic_cast<const mapping::EnumPin*> (pin))
            {
                const auto index = ports.addChoicePort (name, direction);

                for (int i = 0; i < choice->getCount(); ++i)
                    ports.addChoice (index, choice->getName (i));
            }
            else
                ports.addValuePort (name, direction);
        }
    }
} // namespace engine

void Engine::listPorts (lube::Id id, graph_plugin::PortDescriptorList& ports) const
{
    if (const auto* chip = find (id))
    {
        engine::describe (chip->getChip()->getInputs(), graph_plugin::PortDescriptor::input, ports);
        engine::describe (chip->getChip()->getOutputs(), graph_plugin::PortDescriptor::output, ports);
    }
}

bool Engine::setPortValue (lube::Id id, const juce::String& port, const juce::String& text, bool propagate)
{
    const auto* chip = find (id);
    auto* pin = chip != nullptr ? chip->getChip()->getInput (port) : nullptr;
    return pin != nullptr && pin->setFromString (text, propagate);
}

bool Engine::getPortValue (lube::Id id, const juce::String& port, juce::String& text) const
{
    const auto* chip = find (id);

    if (chip == nullptr)
        return false;

    auto* pin = chip->getChip()->getInput (port);

    if (pin == nullptr)
        pin = chip->getChip()->getOutput (port);

    return pin != nullptr && pin->toString (text);
}

bool Engine::findPins (lube::Id source, const juce::String& sourcePort, lube::Id destination, const juce::String& destinationPort,
                       mapping::ChipPin*& output, mapping::ChipPin*& input) const
{
    const auto* from = find (source);
    const auto* to = find (destination);
    output = from != nullptr ? from->getChip()->getOutput (sourcePort) : nullptr;
    input = to != nullptr ? to->getChip()->getInput (destinationPort) : nullptr;
    return output != nullptr && input != nullptr;
}

bool Engine::connect (lube::Id source, const juce::String& sourcePort, lube::Id destination, const juce::String& destinationPort)
{
    mapping::ChipPin* output = nullptr;
    mapping::ChipPin* input = nullptr;
    return findPins (source, sourcePort, destination, destinationPort, output, input) && output->connect (input);
}

bool Engine::disconnect (lube::Id source, const juce::String& sourcePort, lube::Id destination, const juce::String& destinationPort)
{
    mapping::ChipPin* output = nullptr;
    mapping::ChipPin* input = nullptr;
    return findPins (source, sourcePort, destination, destinationPort, output, input) && output->disconnect (input);
}

} // namespace mapped
