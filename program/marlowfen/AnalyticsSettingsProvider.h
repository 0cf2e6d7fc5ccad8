#pragma once

#include "services/settings/SettingsProvider.h"

namespace marlowfen_program
{

/** Describes the hidden setting that keeps this installation's random analytics client id. */
class AnalyticsSettingsProvider : public settings::SettingsProvider
{
public:
    static constexpr int clientId = (int) 0xFF070000;

    int getNumSettings() const override { return 1; }
    void getSettingIds (juce::Array<int>& ids) const override { ids.add (clientId); }
    void describeSetting (int id, settings::Setting& setting) override;
};

} // namespace marlowfen_program
