#pragma once

#include "services/settings/SettingsProvider.h"

#include <juce_core/juce_core.h>

namespace settings
{
class SettingsManager;
}

namespace marlowfen_program
{

/** Describes the hidden settings of the maker's servers: the resource server, which serves the
    store's catalogue and pack archives (its scheme and host, https only), the password that older
    pack archives were encrypted with, and the update service's server, none by default (no update
    check is made until a build or a user names one). */
class StoreSettingsProvider : public settings::SettingsProvider
{
public:
    static constexpr int storeServer = (int) 0xFF080000;
    static constexpr int archivePassword = (int) 0xFF080001;
    static constexpr int updateServer = (int) 0xFF080002;
    static constexpr const char* defaultServer = "https://zentrova.example";

    int getNumSettings() const override { return 3; }
    void getSettingIds (juce::Array<int>& ids) const override { ids.addArray ({ storeServer, archivePassword, updateServer }); }
    void describeSetting (int id, settings::Setting& setting) override;

    /** The server as stored. The file is edited by hand at times: anything but "https://" and a
        host (letters, digits, dots and dashes) with an optional port, a trailing "/" allowed,
        falls back to the default server. */
    static juce::URL read (const settings::SettingsManager& manager);

    /** The password older pack archives are read with: the stored text, or the one those archives
        were made with when none is stored. Never logged nor shown. */
    static juce::String readArchivePassword (const settings::SettingsManager& manager);

    /** The update service's address: the stored server, checked as the resource server is, with
        the service's path "/request.php"; empty (no check) when none or no valid one is stored. */
    static juce::URL readUpdateEndpoint (const settings::SettingsManager& manager);
};

} // namespace marlowfen_program
