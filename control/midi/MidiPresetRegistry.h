#pragma once

#include "control/PresetRegistry.h"
#include "control/midi/MidiMappingPreset.h"

namespace midi
{

/** The process-wide registry of MIDI mapping presets, made on first use. It lives with the control
    space so that the engine's start-up and the MIDI code above it can both reach it. */
class MidiPresetRegistry : public control::PresetRegistry<MidiMappingPreset>
{
public:
    /** The registry, made on first call; null when called while it is being made. Any thread. */
    static MidiPresetRegistry* getInstance();
    /** Empties and deletes the registry. Message thread, at shutdown. */
    static void deleteInstance();
};

} // namespace midi
