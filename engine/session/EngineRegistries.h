#pragma once

#include "lube/model/Id.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace marlowfen_engine
{

/** How the keyboard presets, which live above the engine, are registered after the MIDI ones and
    deleted at shutdown: the program sets them before building the registries. */
struct KeyboardPresetHooks
{
    std::function<void (lube::Id (*nextId)())> registerPresets;
    std::function<void()> deletePresets;
};

void setKeyboardPresetHooks (KeyboardPresetHooks hooks);

/** Start-up of the process-wide objects the controller mapping and MIDI code look up: the crash
    dumper writing into "Crashes" inside the application-data folder, the MIDI preset registry, the
    preset identifier counter (reset to 0), then the keyboard presets through their hook. The MIDI
    registry starts empty: the built-in MIDI presets come with the MIDI code. Message thread, before
    the Session exists. */
void buildEngineRegistries (const juce::File& applicationDataFolder);

/** Clears the control centre's controller mappings (when it exists) and deletes the MIDI preset
    registry and the keyboard presets. A second call finds nothing left to do. Message thread, after
    the Session is deleted. */
void shutdownEngineRegistries();

/** The next preset identifier: 1, 2, 3 ... after buildEngineRegistries. Message thread. */
lube::Id nextPresetId();

} // namespace marlowfen_engine
