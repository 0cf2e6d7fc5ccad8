/*
 * Moves controller mappings between a plain list and eight consecutive settings. Reading closes
 * gaps while writing goes by list position, so mappings found in slots 0 and 3 come back as
 * entries 0 and 1, and storing that list puts them in slots 0 and 1.
 */
#include "program/marlowfen/MidiMappingSlots.h"

#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_engine
{

std::vector<settings::ControllerMappingPropertyValue> MidiMappingSlots::restore (const settings::SettingsManager& settings)
{
    std::vector<settings::ControllerMappingPropertyValue> stored;

    for (int i = 0; i < slotCount; ++i)
    {
        const auto value = settings.copyValue (MarlowfenSettingsProvider::firstMidiControllerMapping + i);

        // The cast gives null for a value of another kind, and such a slot is skipped like an
        // empty one.
        if (const auto* slot = dynamic_cast<const settings::ControllerMappingPropertyValue*> (value.getCustom()))
            if (slot->getInputName().isNotEmpty() || slot->getOutputName().isNotEmpty())
                stored.push_back (*slot);
    }

    return stored;
}

void MidiMappingSlots::store (settings::SettingsManager& settings, const std::vector<settings::ControllerMappingPropertyValue>& mappings,
                              bool setUpDone)
{
    // Before set-up the list may still be empty, and writing it would clear all eight slots.
    if (! setUpDone)
        return;

    for (int i = 0; i < slotCount; ++i)
    {
        const bool hasMapping = (size_t) i < mappings.size();
        const auto value = hasMapping ? mappings[(size_t) i] : settings::ControllerMappingPropertyValue();

        if (! hasMapping || value.getControllerId() != 0)
            settings.setValue (MarlowfenSettingsProvider::firstMidiControllerMapping + i, settings::PropertyValue (value));
    }
}

} // namespace marlowfen_engine
