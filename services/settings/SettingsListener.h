#pragma once

namespace settings
{

class SettingsManager;

/** Hears, on the message thread, that a setting changed; reads the new value itself. */
class SettingsListener
{
public:
    virtual ~SettingsListener() = default;
    virtual void settingChanged (SettingsManager* manager, int id) = 0;
};

} // namespace settings
