/*
 * Expands a fixed table of services into a key/value set and filters the values that may enter it
 * from outside. readPublicIds takes the keys it looks for from make() itself, so a key added there
 * is picked up without a second list, and its result has the form make() accepts as publicIds.
 * LocalSites stands apart from this: it is read from the environment and writes host keys into a
 * set that already exists.
 */
#include "program/marlowfen/ServiceConfiguration.h"

#include "base/vice/TextUtilities.h"
#include "remote_media/WebPolicy.h"

#include <cstdlib>

namespace marlowfen_program
{

namespace service_configuration
{
    // The flags decide which keys make() writes for a service. Without hasClient there are no
    // identity keys, whatever the other two say: SPOTIFY gets only "SPOTIFY_ENABLED". Being
    // enabled is independent of them: GOOGLEDRIVE is off and still has its service account keys.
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

    /** The kinds of host a site's description may be given in place of its published ones. */
    constexpr const char* hostKinds[] = { "WEB", "API", "APIS", "CHARTS", "FEED", "ACCOUNTS", "GRAPH" };

    juce::String environmentText (const char* name)
    {
        // Text refused as invalid UTF-8 becomes empty, so it counts as not given.
        return vice::textFromOutside (std::getenv (name), vice::InvalidUtf8::refuse).value_or (juce::String());
    }

    bool isLoopback (const juce::String& host)
    {
        return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
    }
} // namespace service_configuration

juce::StringPairArray ServiceConfiguration::readPublicIds (const juce::PropertySet& stored)
{
    juce::StringPairArray ids (true);
    const auto keys = make().getAllKeys();

    for (const auto& key : keys)
    {
        // The ending "SECRET" covers both "_CLIENTSECRET" and "_LEGACYCLIENTSECRET", so a stored
        // secret is not even looked up.
        if (key.endsWith ("_ENABLED") || key.endsWith ("SECRET"))
            continue;

        const auto value = stored.getValue (key).trim();
        bool printable = true;
        // Blanks at the ends are already trimmed, so only inner ones disqualify a value: " abc "
        // is taken as "abc", "ab c" is dropped.
        for (auto c : value)
            printable = printable && c > ' ' && c != 0x7f && ! juce::CharacterFunctions::isWhitespace (c);

        if (value.isNotEmpty() && printable)
            ids.set (key, value);
    }

    return ids;
}

juce::StringPairArray ServiceConfiguration::make (const juce::StringPairArray& publicIds)
{
    juce::StringPairArray set (true);
    // An id that was not supplied gives empty text, so the key exists all the same. Test the
    // value, not the key's presence, to learn whether a service has an identity.
    const auto publicValue = [&] (const juce::String& key) { return publicIds.getValue (key, {}); };

    for (const auto& service : service_configuration::services)
    {
        const juce::String name (service.name);
        // Comes from the table alone: nothing in publicIds can switch a service on.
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
    // Being listed here does not enable a service: MIXCLOUD and FACEBOOK are in the list and off
    // in the table.
    static const juce::StringArray names { "SOUNDCLOUD", "MIXCLOUD", "YOUTUBE", "DAILYMOTION", "FACEBOOK" };
    return names;
}

ServiceConfiguration::LocalSites ServiceConfiguration::LocalSites::fromEnvironment()
{
    using namespace service_configuration;
    const auto address = environmentText ("CALDERWAVE_UPLOAD_SITES");
    // An empty or relative path is refused before a juce::File is made of it, since that class
    // expects absolute paths.
    const auto authorities = environmentText ("CALDERWAVE_UPLOAD_SITES_CA");

    // The account's tokens go wherever the sites' hosts are: only ever to this machine.
    if (! remote_media::web_policy::isSecureAddress (address) || ! isLoopback (remote_media::web_policy::hostOf (address))
        || ! juce::File::isAbsolutePath (authorities) || ! juce::File (authorities).existsAsFile())
        return {};

    return { address.trimCharactersAtEnd ("/"), juce::File (authorities) };
}

void ServiceConfiguration::LocalSites::placeSitesIn (juce::StringPairArray& set) const
{
    // Sets 5 x 7 = 35 keys, such as "YOUTUBE_API_HOST", and adds those the set does not hold yet.
    // Check isNamed() first: with an empty address the hosts would become empty text.
    for (const auto& site : readServices())
        for (const auto* kind : service_configuration::hostKinds)
            set.set (site + "_" + kind + "_HOST", address);
}

} // namespace marlowfen_program
