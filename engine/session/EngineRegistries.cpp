#include "engine/session/EngineRegistries.h"

#include "control/ControlCenter.h"
#include "control/midi/MidiPresetRegistry.h"
#include "services/crash/CrashReportWriter.h"

#include <sys/stat.h>

namespace marlowfen_engine
{

namespace engine_registries
{
lube::Id presetIdCounter;
KeyboardPresetHooks keyboardPresets;
} // namespace engine_registries

void setKeyboardPresetHooks (KeyboardPresetHooks hooks)
{
    engine_registries::keyboardPresets = std::move (hooks);
}

void buildEngineRegistries (const juce::File& applicationDataFolder)
{
    // Crash reports are the user's alone. A folder that cannot be made does not stop the start-up:
    // the dumper is told its path anyway.
    const auto crashFolder = applicationDataFolder.getChildFile ("Crashes");
    if (! crashFolder.isDirectory())
        ::mkdir (crashFolder.getFullPathName().toRawUTF8(), 0700);
    crash::Dumper::install (crashFolder);

    engine_registries::presetIdCounter = lube::Id();
    midi::MidiPresetRegistry::getInstance();
    // The keyboard presets are numbered after the MIDI ones, from the same counter.
    if (engine_registries::keyboardPresets.registerPresets != nullptr)
        engine_registries::keyboardPresets.registerPresets (&nextPresetId);
}

void shutdownEngineRegistries()
{
    if (auto* centre = control::ControlCenter::getInstance())
        centre->clearControllerMappings();

    midi::MidiPresetRegistry::deleteInstance();
    if (engine_registries::keyboardPresets.deletePresets != nullptr)
        engine_registries::keyboardPresets.deletePresets();
}

lube::Id nextPresetId()
{
    return ++engine_registries::presetIdCounter;
}

} // namespace marlowfen_engine
