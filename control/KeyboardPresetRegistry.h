#pragma once

#include "control/KeyboardMappingPreset.h"
#include "control/PresetRegistry.h"

namespace control
{

/** The process-wide registry of computer-keyboard mapping presets, made on first use. */
class KeyboardPresetRegistry : public PresetRegistry<KeyboardMappingPreset>
{
public:
    /** The registry, made on first call; null when called while it is being made. Any thread. */
    static KeyboardPresetRegistry* getInstance();
    /** Empties and deletes the registry. Message thread, at shutdown. */
    static void deleteInstance();
};

} // namespace control
