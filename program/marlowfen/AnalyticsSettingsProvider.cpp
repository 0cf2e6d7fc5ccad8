/*
 * Defines the client id setting as hidden when asked for its id, and leaves the setting untouched
 * for another id.
 */
#include "program/marlowfen/AnalyticsSettingsProvider.h"

#include "services/settings/Setting.h"

namespace marlowfen_program
{

void AnalyticsSettingsProvider::describeSetting (int id, settings::Setting& setting)
{
    if (id == clientId)
        setting.defineHidden ("analyticsClientId", settings::PropertyValue (juce::String()));
}

} // namespace marlowfen_program
