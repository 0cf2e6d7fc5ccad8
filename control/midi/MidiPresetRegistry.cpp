/*
 * Keeps the single registry in a lazy holder at namespace scope, through which both static methods
 * create, reach and delete it.
 */
#include "control/midi/MidiPresetRegistry.h"

#include "control/LazySingleton.h"

namespace midi
{

namespace midi_preset_registry
{
control::LazySingleton<MidiPresetRegistry> singleton;
} // namespace midi_preset_registry

MidiPresetRegistry* MidiPresetRegistry::getInstance()
{
    return midi_preset_registry::singleton.get();
}

void MidiPresetRegistry::deleteInstance()
{
    midi_preset_registry::singleton.destroy();
}

} // namespace midi
