#pragma once

#include <juce_core/juce_core.h>

namespace settings
{

class PropertyValue;
class Setting;
class SettingsManager;

/** Describes a set of settings by id when it is registered with the settings manager, which copies
    every description: the provider is needed only while it is registered. */
class SettingsProvider
{
public:
    virtual ~SettingsProvider() = default;

    /** Called by the manager once the settings are registered. */
    virtual void setManager (SettingsManager* newManager) { manager = newManager; }

    virtual int getNumSettings() const = 0;

    /** Appends the ids of the provider's settings. */
    virtual void getSettingIds (juce::Array<int>& ids) const = 0;

    /** Fills the setting of that id (Setting::define, Setting::defineHidden). */
    virtual void describeSetting (int id, Setting& setting) = 0;

    SettingsManager* getManager() const noexcept { return manager; }

    /** The manager's current value of the id; null before registration or for an unknown id. */
    PropertyValue* getValue (int id) const;

private:
    SettingsManager* manager = nullptr;
};

} // namespace settings
