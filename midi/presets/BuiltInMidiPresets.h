#pragma once

#include "control/midi/MidiPresetRegistry.h"

namespace midi
{

/** Adds the built-in MIDI presets to the registry in their display order, taking identifiers from
    the counter the keyboard presets share. */
void addBuiltInMidiPresets (control::PresetRegistry<MidiMappingPreset>& registry, std::uint64_t& nextId);

} // namespace midi
