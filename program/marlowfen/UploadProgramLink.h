#pragma once

#include "remote_media/ProgramLink.h"

namespace program
{
class Program;
}

namespace marlowfen_program
{

/** What the upload sites may know of the running program: its settings file, names and data folder.
    Installed by the start-up hook before the upload services are made, removed after they are gone. */
class UploadProgramLink : public remote_media::ProgramLink
{
public:
    explicit UploadProgramLink (program::Program& program) : owner (program) {}

    settings::SettingsManager* getSettings() override;
    juce::String getApplicationIdentifier() override;
    juce::String getApplicationName() override;
    juce::String getCompanyName() override;
    juce::File getDataFolder() override;
    void saveSettings() override;
    void setUserIdentity (const juce::String& userName, const juce::String& email) override;

private:
    program::Program& owner;
};

} // namespace marlowfen_program
