/*
 * Declares the framework's own settings to the settings service, which lists the ids first and
 * then has each one described by its stored name and default value. The window options and the
 * version are kept as references, so a default is taken from their state at the moment
 * describeSetting runs, not when the provider was built.
 */
#include "program/framework/ProgramSettingsProvider.h"

#include "maquillage/scripting/GuiActionManager.h"
#include "services/settings/IntPairPropertyValue.h"
#include "services/settings/Setting.h"
#include "services/settings/StringArrayPropertyValue.h"

namespace program
{

ProgramSettingsProvider::ProgramSettingsProvider (const vice::WindowSettings& options, const Version& version)
    : windowOptions (options), runningVersion (version)
{
}

void ProgramSettingsProvider::getSettingIds (juce::Array<int>& ids) const
{
    // Relies on the ids being consecutive from 0 to 8, which gives the 9 that getNumSettings
    // answers. A new id belongs at the end, with this bound, that count and the switch below
    // changed together.
    for (int id = mainWindowKioskMode; id <= scriptDebuggerPort; ++id)
        ids.add (id);
}

void ProgramSettingsProvider::describeSetting (int id, settings::Setting& setting)
{
    using settings::PropertyValue;

    switch (id)
    {
        case mainWindowKioskMode:
            setting.defineHidden ("mainWindowKioskMode", PropertyValue (false));
            break;
        case mainWindowMaximized:
            setting.defineHidden ("mainWindowMaximized", PropertyValue (windowOptions.maximised));
            break;
        case mainWindowPosition:
            setting.defineHidden ("mainWindowPosition",
                                  PropertyValue (settings::IntPairPropertyValue (windowOptions.x, windowOptions.y)));
            break;
        case mainWindowSize:
            setting.defineHidden ("mainWindowSize",
                                  PropertyValue (settings::IntPairPropertyValue (windowOptions.width, windowOptions.height)));
            break;
        case forgottenUpdatesVersion:
            setting.defineHidden ("forgottenUpdatesVersion", PropertyValue (settings::StringArrayPropertyValue()));
            break;
        case programVersion:
            setting.defineHidden ("programVersion", PropertyValue (runningVersion.toString (false, false, false)));
            break;
        case launchCount:
            setting.defineHidden ("launchCount", PropertyValue (0));
            break;
        case forgottenRatingRequest:
            setting.defineHidden ("forgottenRatingRequest", PropertyValue (false));
            break;
        case scriptDebuggerPort:
            // Name and default come from GuiActionManager, so both stay defined in one place.
            setting.defineHidden (maquillage::GuiActionManager::debuggerPortKey,
                                  PropertyValue (maquillage::GuiActionManager::defaultDebuggerPort));
            break;
        // An unknown id leaves the setting as it was passed in.
        default:
            break;
    }
}

} // namespace program
