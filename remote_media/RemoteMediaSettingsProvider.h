#pragma once

#include "services/settings/SettingsProvider.h"

namespace remote_media
{

/** Declares the hidden settings that hold the sites' sign-in states, one per site, ids 0xff050000
    to 0xff05000b. */
class RemoteMediaSettingsProvider : public settings::SettingsProvider
{
public:
    static constexpr int firstId = (int) 0xff050000;
    static constexpr int numSettings = 12;

    int getNumSettings() const override { return numSettings; }
    void getSettingIds (juce::Array<int>& ids) const override;
    void describeSetting (int id, settings::Setting& setting) override;

    /** The key under which the settings file keeps the id; empty for an id outside the range. */
    static juce::String getKey (int id);
};

} // namespace remote_media
