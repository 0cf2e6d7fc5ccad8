#include "program/marlowfen/ServiceConfiguration.h"

namespace marlowfen_program
{

namespace service_configuration
{
    struct Service
    {
        const char* name;
        bool enabled;
        bool hasServiceAccount;
        bool hasLegacyIdentity;
        bool hasClient;
    };

    constexpr Service services[] = {
        { "BEATSMUSIC", false, false, false, true },  { "DAILYMOTION", true, false, false, true },
        { "DEEZER", false, false, false, true },      { "DROPBOX", false, false, false, true },
        { "GOOGLEDRIVE", false, true, false, true },  { "FACEBOOK", false, false, false, true },
        { "MIXCLOUD", false, false, false, true },    { "RDIO", false, false, true, true },
        { "SOUNDCLOUD", true, false, false, true },   { "YOUTUBE", true, true, false, true },
        { "SPOTIFY", false, false, false, false },
    };
} // namespace service_configuration

juce::StringPairArray ServiceConfiguration::make (const juce::StringPairArray& publicIds)
{
    juce::StringPairArray set (true);
    const auto publicValue = [&] (const juce::String& key) { return publicIds.getValue (key, {}); };

    for (const auto& service : service_configuration::services)
    {
        const juce::String name (service.name);
        set.set (name + "_ENABLED", service.enabled ? "true" : "false");

        if (! service.hasClient)
            continue;

        set.set (name + "_CLIENTID", publicValue (name + "_CLIENTID"));
        set.set (name + "_CLIENTSECRET", {});

        if (service.hasServiceAccount)
        {
            set.set (name + "_CLIENTEMAIL", publicValue (name + "_CLIENTEMAIL"));
            set.set (name + "_CLIENTCERTURL", publicValue (name + "_CLIENTCERTURL"));
        }

        if (service.hasLegacyIdentity)
        {
            set.set (name + "_LEGACYCLIENTID", publicValue (name + "_LEGACYCLIENTID"));
            set.set (name + "_LEGACYCLIENTSECRET", {});
        }
    }

    return set;
}

const juce::StringArray& ServiceConfiguration::readServices()
{
    static const juce::StringArray names { "SOUNDCLOUD", "MIXCLOUD", "YOUTUBE", "DAILYMOTION", "FACEBOOK" };
    return names;
}

} // namespace marlowfen_program
