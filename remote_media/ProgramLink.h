#pragma once

#include <juce_core/juce_core.h>

namespace settings
{
class SettingsManager;
}

namespace remote_media
{

/** What the upload sites need of the running program, which sits above them: its settings, its
    names and its user-identity hook. The program installs its implementation at start-up and removes
    it at shut-down; until then the sites work without settings and with empty names. */
class ProgramLink
{
public:
    virtual ~ProgramLink() = default;

    /** Null before the settings file exists. */
    virtual settings::SettingsManager* getSettings() = 0;
    virtual juce::String getApplicationIdentifier() = 0;
    virtual juce::String getApplicationName() = 0;
    virtual juce::String getCompanyName() = 0;
    /** The folder of the program's own data: the file store of secrets falls back to it. */
    virtual juce::File getDataFolder() = 0;
    /** Any thread. Saves the settings file at once. */
    virtual void saveSettings() = 0;
    virtual void setUserIdentity (const juce::String& userName, const juce::String& email) = 0;
};

/** Message thread, at start-up and shut-down. Not owned; null removes it. */
void setProgramLink (ProgramLink* link);

/** Any thread. Null when none is installed. */
ProgramLink* getProgramLink();

} // namespace remote_media
