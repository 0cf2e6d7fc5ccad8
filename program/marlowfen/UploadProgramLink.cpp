#include "program/marlowfen/UploadProgramLink.h"

#include "program/framework/Program.h"
#include "services/settings/SettingsFile.h"

namespace marlowfen_program
{

settings::SettingsManager* UploadProgramLink::getSettings()
{
    return owner.getSettings();
}

juce::String UploadProgramLink::getApplicationIdentifier()
{
    return owner.getApplicationIdentifier();
}

juce::String UploadProgramLink::getApplicationName()
{
    return owner.getProductName();
}

juce::String UploadProgramLink::getCompanyName()
{
    return owner.getCompanyName();
}

juce::File UploadProgramLink::getDataFolder()
{
    return owner.getApplicationDataDirectory();
}

void UploadProgramLink::saveSettings()
{
    owner.saveSettings();
}

void UploadProgramLink::setUserIdentity (const juce::String& userName, const juce::String& email)
{
    owner.userIdentified (userName, email);
}

} // namespace marlowfen_program
