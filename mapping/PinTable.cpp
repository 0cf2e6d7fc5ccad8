/*
 * Owns a chip's pins in one list and finds them through four maps of plain pointers, two leading
 * to a pin and two leading back from it. A single add fills the list and the maps together, so a
 * pin found by a map is also held by the list. The maps keep nothing alive, which is why they are
 * emptied before the pins go.
 */
#include "mapping/PinTable.h"

namespace mapping
{

PinTable::~PinTable()
{
    byIndex.clear();
    indexByPin.clear();
    byName.clear();
    nameByPin.clear();

    // Popped one by one because a vector does not promise the order in which it destroys its
    // elements.
    while (! registered.empty())
        registered.pop_back();
}

int PinTable::add (int index, const juce::String& name, const core::Ref<ChipPin>& pin)
{
    registered.push_back (pin);
    byIndex[index] = pin.get();
    indexByPin[pin.get()] = index;
    byName[name] = pin.get();
    nameByPin[pin.get()] = name;
    return static_cast<int> (registered.size()) - 1;
}

core::Ref<ChipPin> PinTable::findByName (const juce::String& name) const
{
    if (name.isEmpty())
        return {};

    const auto found = byName.find (name);
    return found == byName.end() ? core::Ref<ChipPin>() : core::Ref<ChipPin> (found->second);
}

ChipPin* PinTable::findByIndex (int index) const
{
    const auto found = byIndex.find (index);
    return found == byIndex.end() ? nullptr : found->second;
}

int PinTable::indexOf (const ChipPin* pin) const
{
    const auto found = indexByPin.find (pin);
    // 0 may also be a real index, so it does not prove the pin absent.
    return found == indexByPin.end() ? 0 : found->second;
}

juce::String PinTable::nameOf (const ChipPin* pin) const
{
    const auto found = nameByPin.find (pin);
    return found == nameByPin.end() ? juce::String() : found->second;
}

} // namespace mapping
