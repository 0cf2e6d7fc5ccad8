/*
 * Start-up creates the settings file object before the program's initialise hook runs, and
 * shut-down drops it after the shutdown hook, so both hooks can use it.
 */
#include "program/framework/InvisibleApplication.h"

#include "services/settings/SettingsFile.h"

namespace program
{

void Program::InvisibleApplication::initialise (const juce::String&)
{
    program.settingsFile = std::make_unique<settings::SettingsFile> (settings::CmdLineOptions(),
                                                                     program.getSettingsFileLocation());
    program.initialiseProgram();
}

void Program::InvisibleApplication::shutdown()
{
    program.shutdownProgram();
    program.settingsFile.reset();
}

} // namespace program
