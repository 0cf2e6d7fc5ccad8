#pragma once

#include "base/vice/WindowSettings.h"
#include "services/settings/SettingsProvider.h"
#include "services/version/Version.h"

namespace program
{

/** The settings the framework keeps itself, all hidden: the main window's state, the update
    versions the user chose to ignore, the version that last ran, the number of launches, whether
    the rating request was dismissed and the skin script debugger's port. Defaults of the window state come from the window options. */
class ProgramSettingsProvider : public settings::SettingsProvider
{
public:
    enum SettingId
    {
        mainWindowKioskMode = 0,
        mainWindowMaximized = 1,
        mainWindowPosition = 2,
        mainWindowSize = 3,
        forgottenUpdatesVersion = 4,
        programVersion = 5,
        launchCount = 6,
        forgottenRatingRequest = 7,
        scriptDebuggerPort = 8
    };

    /** Both must outlive the registration. */
    ProgramSettingsProvider (const vice::WindowSettings& windowOptions, const Version& runningVersion);

    int getNumSettings() const override { return 9; }
    void getSettingIds (juce::Array<int>& ids) const override;
    void describeSetting (int id, settings::Setting& setting) override;

private:
    const vice::WindowSettings& windowOptions;
    const Version& runningVersion;
};

} // namespace program
