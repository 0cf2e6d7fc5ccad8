#pragma once

#include "lube/model/Id.h"

#include <juce_core/juce_core.h>

namespace marlowfen_engine
{

/** Start-up of the process-wide objects the controller mapping and MIDI code look up: the crash
    dumper writing into "Crashes" inside the application-data folder, the two preset registries and
    the preset identifier counter (reset to 0). The registries start empty: the built-in preset
    classes come with the controller-mapping and MIDI code. Message thread, before the Session exists. */
void buildEngineRegistries (const juce::File& applicationDataFolder);

/** Clears the control centre's controller mappings (when it exists) and deletes both preset
    registries. A second call finds nothing left to do. Message thread, after the Session is deleted. */
void shutdownEngineRegistries();

/** The next preset identifier: 1, 2, 3 ... after buildEngineRegistries. Message thread. */
lube::Id nextPresetId();

} // namespace marlowfen_engine
