/*
 * Puts the mapping set's interface on top of a circuit, which holds the mappings and does the
 * work, and announces changes through notifyMappingsChanged. Key events arrive at the input pin,
 * from where process passes them through processEvent to the circuit.
 */
#include "mapping/control/KeyboardEventMappingSet.h"

#include "control/ControlCenter.h"

namespace control
{

KeyboardEventMappingSet::KeyboardEventMappingSet (ControlCenter& centre) : EventMappingSet (centre), circuit (centre, *this)
{
    addInput ("input", input, {});
}

KeyboardEventMappingSet::~KeyboardEventMappingSet()
{
    // The graphs go before the pins that feed them.
    circuit.clear();
}

void KeyboardEventMappingSet::process (mapping::ChipPin* changed)
{
    // The changed pin is compared because only the event input may run the mappings.
    if (changed == input)
        processEvent (input->get());
}

bool KeyboardEventMappingSet::readXml (const juce::XmlElement& element)
{
    // The old mappings go first, so that reading replaces the contents instead of adding to them.
    circuit.clear();
    circuit.readXml (element, getControlCenter().getAliasTranslator());
    notifyMappingsChanged();
    return true;
}

void KeyboardEventMappingSet::writeXml (juce::XmlElement& element) const
{
    circuit.writeXml (element, getControlCenter().getAliasTranslator());
}

void KeyboardEventMappingSet::resolvePending()
{
    const auto before = circuit.size();
    circuit.resolvePending (getControlCenter().getAliasTranslator());

    // Only a different number of mappings is announced: going from 3 to 4 sends a notice, staying
    // at 3 sends none.
    if (circuit.size() != before)
        notifyMappingsChanged();
}

void KeyboardEventMappingSet::clear()
{
    circuit.clear();
    notifyMappingsChanged();
}

bool KeyboardEventMappingSet::addMapping (const EventMapping& entry, const mapping::PresetSettings& options, int index)
{
    const auto added = circuit.add (entry, options, index);
    // The notice goes out even when the circuit did not add the entry, so only the result tells
    // whether it did. Removing and setting options work the same way.
    notifyMappingsChanged();
    return added;
}

bool KeyboardEventMappingSet::removeMapping (const EventMapping& entry, int index)
{
    const auto removed = circuit.remove (entry, index);
    notifyMappingsChanged();
    return removed;
}

bool KeyboardEventMappingSet::canMapTarget (const EventMapping& entry) const
{
    // Both tests must pass: a modifier mapping is refused whatever its target, and so is an entry
    // with a preset text.
    return ! entry.isModifierMapping() && ! entry.hasPresetText (getControlCenter());
}

void KeyboardEventMappingSet::unmapEvent (const Event& event)
{
    circuit.unmap (event);
    notifyMappingsChanged();
}

bool KeyboardEventMappingSet::setMappingOptions (const EventMapping& entry, int index, const mapping::PresetSettings& options)
{
    const auto set = circuit.setOptions (entry, index, options);
    notifyMappingsChanged();
    return set;
}

bool KeyboardEventMappingSet::getMappingOptions (const EventMapping& entry, int index, mapping::PresetSettings& options) const
{
    return circuit.getOptions (entry, index, options);
}

bool KeyboardEventMappingSet::findMappingsOfEvent (const Event& event, std::vector<std::pair<EventMapping, int>>& found) const
{
    return circuit.findMappingsOfEvent (event, found);
}

void KeyboardEventMappingSet::processEvent (const Event& event)
{
    // An event of another type makes the cast null and is ignored, since the circuit takes
    // keyboard events.
    if (const auto* keys = dynamic_cast<const KeyboardEvent*> (&event))
        circuit.process (*keys);
}

} // namespace control
