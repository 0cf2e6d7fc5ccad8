#include "program/marlowfen/StoreSettingsProvider.h"

#include "engine/packs/PackCollection.h"
#include "services/settings/Setting.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_program
{

namespace store_settings
{
    bool isHostName (const juce::String& host)
    {
        return host.isNotEmpty() && host.length() <= 253
            && host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-")
            && ! host.startsWithChar ('.') && ! host.startsWithChar ('-') && ! host.contains ("..");
    }

    bool isPort (const juce::String& port)
    {
        return port.isNotEmpty() && port.length() <= 5 && port.containsOnly ("0123456789")
            && port.getIntValue() >= 1 && port.getIntValue() <= 65535;
    }

    /** The server of the text; an empty URL when it names none. */
    juce::URL parseServer (const juce::String& text)
    {
        constexpr const char* scheme = "https://";

        if (! text.startsWith (scheme))
            return {};

        auto hostAndPort = text.fromFirstOccurrenceOf (scheme, false, false);

        if (hostAndPort.endsWithChar ('/'))
            hostAndPort = hostAndPort.dropLastCharacters (1);

        const auto host = hostAndPort.upToFirstOccurrenceOf (":", false, false);
        const bool hasPort = hostAndPort.containsChar (':');

        if (! isHostName (host) || (hasPort && ! isPort (hostAndPort.fromFirstOccurrenceOf (":", false, false))))
            return {};

        return juce::URL (scheme + hostAndPort);
    }
} // namespace store_settings

void StoreSettingsProvider::describeSetting (int id, settings::Setting& setting)
{
    setting.setSaved (true);

    if (id == storeServer)
        setting.defineHidden ("storeServer", settings::PropertyValue (juce::String (defaultServer)));
    else if (id == archivePassword)
        setting.defineHidden ("packArchivePassword", settings::PropertyValue (juce::String (marlowfen_engine::PackCollection::builtInArchivePassword)));
    else if (id == updateServer)
        setting.defineHidden ("updateServer", settings::PropertyValue (juce::String()));
}

juce::URL StoreSettingsProvider::read (const settings::SettingsManager& manager)
{
    const auto stored = store_settings::parseServer (manager.copyValue (storeServer).toString());
    return stored.isEmpty() ? juce::URL (defaultServer) : stored;
}

juce::String StoreSettingsProvider::readArchivePassword (const settings::SettingsManager& manager)
{
    const auto stored = manager.copyValue (archivePassword).toString();
    return stored.isNotEmpty() ? stored : juce::String (marlowfen_engine::PackCollection::builtInArchivePassword);
}

juce::URL StoreSettingsProvider::readUpdateEndpoint (const settings::SettingsManager& manager)
{
    const auto server = store_settings::parseServer (manager.copyValue (updateServer).toString());
    return server.isEmpty() ? juce::URL() : server.getChildURL ("request.php");
}

} // namespace marlowfen_program
