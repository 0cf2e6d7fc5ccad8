#pragma once

#include "services/settings/ControllerMappingPropertyValue.h"

#include <vector>

namespace settings
{
class SettingsManager;
}

namespace marlowfen_engine
{

/** The eight settings slots ("midiControllerMapping0" to "7") that remember which MIDI devices are
    used as controllers and with which preset. Message thread. */
struct MidiMappingSlots
{
    static constexpr int slotCount = 8;

    /** The stored mappings that name a device, in slot order. */
    static std::vector<settings::ControllerMappingPropertyValue> restore (const settings::SettingsManager& settings);

    /** Writes the set-up's mappings into the slots: slot i takes mapping i when it has a controller,
        is left as it was when it has none, and is cleared when there is no mapping i. Mappings past
        the last slot are not stored. Nothing is written before the set-up step ran. */
    static void store (settings::SettingsManager& settings, const std::vector<settings::ControllerMappingPropertyValue>& mappings,
                       bool setUpDone);
};

} // namespace marlowfen_engine
