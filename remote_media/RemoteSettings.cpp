/*
 * Splits each sign-in state between two places: the secret store holds the text and the settings
 * manager holds a marker saying so. getValue() reads the setting first and asks the store only on
 * finding the marker; setValue() writes the store first and then the setting. Both look up the
 * program link on every call, and without a settings manager reads give an empty string and writes
 * do nothing.
 */
#include "remote_media/RemoteSettings.h"

#include "remote_media/ProgramLink.h"
#include "remote_media/RemoteMediaSettingsProvider.h"
#include "services/settings/PropertyValue.h"
#include "services/settings/SettingsManager.h"

namespace remote_media
{

namespace remote_settings
{
juce::CriticalSection singletonLock;
RemoteSettings* instance = nullptr;

settings::SettingsManager* settingsManager()
{
    auto* link = getProgramLink();
    return link != nullptr ? link->getSettings() : nullptr;
}

juce::File secretsFolder()
{
    auto* link = getProgramLink();
    return link != nullptr ? link->getDataFolder().getChildFile ("Secrets") : juce::File();
}
} // namespace remote_settings

RemoteSettings* RemoteSettings::getInstance()
{
    const juce::ScopedLock sl (remote_settings::singletonLock);

    if (remote_settings::instance == nullptr)
        remote_settings::instance = new RemoteSettings();

    return remote_settings::instance;
}

void RemoteSettings::deleteInstance()
{
    const juce::ScopedLock sl (remote_settings::singletonLock);
    // The pointer is nulled before the delete, so a later getInstance() makes a new object;
    // pointers handed out earlier dangle.
    delete std::exchange (remote_settings::instance, nullptr);
}

// The secrets folder and the provider's registration are settled once, here, so the program link
// must be installed before the first getInstance().
RemoteSettings::RemoteSettings()
    : secrets (SecretStore::forThisSession (remote_settings::secretsFolder()))
{
    if (auto* manager = remote_settings::settingsManager())
    {
        RemoteMediaSettingsProvider provider;
        manager->addProvider (provider);
    }
}

juce::String RemoteSettings::getValue (int id) const
{
    auto* manager = remote_settings::settingsManager();
    auto key = RemoteMediaSettingsProvider::getKey (id);

    if (manager == nullptr || key.isEmpty())
        return {};

    auto stored = manager->copyValue (id).getString();

    if (stored != protectedMarker)
        return stored;

    // A marker whose secret is gone or unreadable reads as signed out.
    return secrets.load (key).value_or (juce::String());
}

void RemoteSettings::setValue (int id, const juce::String& value)
{
    auto* manager = remote_settings::settingsManager();
    auto key = RemoteMediaSettingsProvider::getKey (id);

    if (manager == nullptr || key.isEmpty())
        return;

    if (value.isEmpty())
    {
        secrets.remove (key);
        manager->setValue (id, settings::PropertyValue (juce::String()), false);
        return;
    }

    // When the state cannot be kept safe it is not kept at all: the user signs in again next time,
    // rather than the tokens lying in the settings file.
    auto safe = secrets.store (key, value);
    // Written after the store has answered, so the marker is set only for a secret that was really
    // kept.
    manager->setValue (id, settings::PropertyValue (juce::String (safe ? protectedMarker : "")), false);
}

} // namespace remote_media
