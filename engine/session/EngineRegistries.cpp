#include "engine/session/EngineRegistries.h"

#include "control/ControlCenter.h"
#include "control/midi/MidiPresetRegistry.h"
#include "mapping/control/KeyboardPresetRegistry.h"
#include "services/crash/CrashReportWriter.h"

#include <sys/stat.h>

namespace marlowfen_engine
{

namespace engine_registries
{
lube::Id presetIdCounter;
} // namespace engine_registries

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
    control::KeyboardPresetRegistry::getInstance()->registerBuiltInPresets (nextPresetId);
}

void shutdownEngineRegistries()
{
    if (auto* centre = control::ControlCenter::getInstance())
        centre->clearControllerMappings();

    midi::MidiPresetRegistry::deleteInstance();
    control::KeyboardPresetRegistry::deleteInstance();
}

lube::Id nextPresetId()
{
    return ++engine_registries::presetIdCounter;
}

} // namespace marlowfen_engine
