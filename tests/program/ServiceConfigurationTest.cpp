// The upload services' configuration as the upload service manager reads it.
#include "program/marlowfen/ServiceConfiguration.h"
#include "services/settings/CmdLineOptions.h"
#include "services/settings/SettingsFile.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using marlowfen_program::ServiceConfiguration;

// The given values meet three fates: a public identity is kept under its key, a secret is left
// blank, and a key the configuration does not know is dropped.
TEST (ServiceConfiguration, OffersDailymotionSoundCloudAndYouTubeWithPublicIdentitiesOnly)
{
    juce::StringPairArray given;
    given.set ("YOUTUBE_CLIENTID", "123456789012-abc.apps.example");
    given.set ("YOUTUBE_CLIENTSECRET", "must-not-be-kept");
    given.set ("RDIO_LEGACYCLIENTSECRET", "must-not-be-kept");
    given.set ("EXTRA_KEY", "ignored");
    const auto set = ServiceConfiguration::make (given);

    juce::StringArray created;

    // A service without an _ENABLED key counts as off. The names are gathered in the order of
    // readServices(), so the comparison below checks that order as well as the selection.
    for (const auto& service : ServiceConfiguration::readServices())
        if (set.getValue (service + "_ENABLED", "false") == "true")
            created.add (service);

    EXPECT_EQ (created, (juce::StringArray { "SOUNDCLOUD", "YOUTUBE", "DAILYMOTION" }));

    // Keys ignore case, as the services ask in their own.
    EXPECT_EQ (set["youtube_clientid"], "123456789012-abc.apps.example");
    EXPECT_EQ (set["Youtube_Enabled"], "true");

    // Secret keys may be present, but only with an empty value; DROPBOX_CLIENTSECRET below is one
    // that must be present.
    for (const auto& key : set.getAllKeys())
        if (key.contains ("SECRET"))
            EXPECT_EQ (set[key], "") << key;

    EXPECT_FALSE (set.containsKey ("EXTRA_KEY"));

    // Looking up a missing key also gives an empty string, so presence has to be asked for with
    // containsKey().
    for (const auto* key : { "BEATSMUSIC_ENABLED", "DEEZER_CLIENTID", "DROPBOX_CLIENTSECRET", "GOOGLEDRIVE_CLIENTCERTURL",
                             "RDIO_LEGACYCLIENTID", "SPOTIFY_ENABLED", "FACEBOOK_ENABLED", "MIXCLOUD_CLIENTID" })
        EXPECT_TRUE (set.containsKey (key)) << key;

    EXPECT_FALSE (set.containsKey ("SPOTIFY_CLIENTID"));
    // The set's own order differs from that of readServices(): these are its first and last keys.
    EXPECT_EQ (set.getAllKeys()[0], "BEATSMUSIC_ENABLED");
    EXPECT_EQ (set.getAllKeys()[set.size() - 1], "SPOTIFY_ENABLED");
}

TEST (ServiceConfiguration, SendsTheSitesOnlyToAStandInOnThisMachineWithItsAuthorities)
{
    const auto folder = test_support::createUniqueTempFolder ("service-configuration");
    const auto authorities = folder.getChildFile ("authority.pem");
    // A lone header line is enough for the accepted cases, so being named says nothing about the
    // certificates inside the file.
    authorities.replaceWithText ("-----BEGIN CERTIFICATE-----\n");
    const auto authoritiesPath = authorities.getFullPathName().toStdString();

    struct Case { const char* address; std::string authorities; bool named; };
    const Case cases[] = {
        { "https://127.0.0.1:4443/", authoritiesPath, true },
        { "https://localhost:4443", authoritiesPath, true },
        { "https://[::1]:4443", authoritiesPath, true },
        { "http://127.0.0.1:4443", authoritiesPath, false },
        { "https://127.0.0.1.example:4443", authoritiesPath, false },
        { "https://user@sites.example:4443", authoritiesPath, false },
        { "https://10.0.0.1", authoritiesPath, false },
        { "https://127.0.0.1:4443", folder.getChildFile ("missing.pem").getFullPathName().toStdString(), false },
        { "https://127.0.0.1:4443", "authority.pem", false },
        { "https://127.0.0.1:4443", "", false },
        { "", authoritiesPath, false },
        { "https://127.0.0.1\xc0\xaf:4443", authoritiesPath, false },
    };

    for (const auto& c : cases)
    {
        // The brackets matter: they make a std::string first, since two plain C strings cannot be
        // added.
        SCOPED_TRACE (c.address + (" " + c.authorities));
        // Both variables must be set before fromEnvironment() reads them.
        test_support::ScopedEnvironment address ("CALDERWAVE_UPLOAD_SITES", c.address);
        test_support::ScopedEnvironment bundle ("CALDERWAVE_UPLOAD_SITES_CA", c.authorities.c_str());
        const auto sites = ServiceConfiguration::LocalSites::fromEnvironment();
        EXPECT_EQ (sites.isNamed(), c.named);

        // A refused address leaves nothing to place, so the remaining checks are for accepted
        // ones.
        if (! sites.isNamed())
            continue;

        EXPECT_EQ (sites.authorities, authorities);
        auto set = ServiceConfiguration::make();
        sites.placeSitesIn (set);

        for (const auto* key : { "YOUTUBE_APIS_HOST", "YOUTUBE_ACCOUNTS_HOST", "DAILYMOTION_API_HOST", "SOUNDCLOUD_WEB_HOST", "FACEBOOK_GRAPH_HOST" })
            EXPECT_EQ (set[key], juce::String (c.address).trimCharactersAtEnd ("/")) << key;
    }

    folder.deleteRecursively();
}

// Values pass from the file through readPublicIds() into make(). Blanks around an identity are
// trimmed, but one with a space or line break inside is dropped whole, not repaired.
TEST (ServiceConfiguration, PublicIdentitiesComeFromTheSettingsFileByKeyAndSecretsNever)
{
    const auto folder = test_support::createUniqueTempFolder ("service-identities");
    const auto file = folder.getChildFile ("calderwave.settings");
    // As a build or a user writes them, with a hand-edited line or two; no provider describes them.
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                          "  <VALUE name=\"SOUNDCLOUD_CLIENTID\" val=\"0123456789abcdef0123456789abcdef\"/>\n"
                          "  <VALUE name=\"YOUTUBE_CLIENTID\" val=\" 123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.example \"/>\n"
                          "  <VALUE name=\"YOUTUBE_CLIENTEMAIL\" val=\"uploader@project.example\"/>\n"
                          "  <VALUE name=\"SOUNDCLOUD_CLIENTSECRET\" val=\"kept-out\"/>\n"
                          "  <VALUE name=\"DAILYMOTION_CLIENTID\" val=\"0123456789&#10;abcdef01\"/>\n"
                          "  <VALUE name=\"MIXCLOUD_CLIENTID\" val=\"two words\"/>\n"
                          "</PROPERTIES>\n");

    {
        // The inner scope closes the settings file before its folder is deleted.
        settings::SettingsFile stored (settings::CmdLineOptions(), file);
        const auto set = ServiceConfiguration::make (ServiceConfiguration::readPublicIds (stored.getPropertiesFile()));

        EXPECT_EQ (set["SOUNDCLOUD_CLIENTID"], "0123456789abcdef0123456789abcdef");
        EXPECT_EQ (set["YOUTUBE_CLIENTID"], "123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.example");
        EXPECT_EQ (set["YOUTUBE_CLIENTEMAIL"], "uploader@project.example");
        EXPECT_EQ (set["SOUNDCLOUD_CLIENTSECRET"], "");
        EXPECT_EQ (set["DAILYMOTION_CLIENTID"], "") << "a value broken over lines is no identity";
        EXPECT_EQ (set["MIXCLOUD_CLIENTID"], "");
        // Being enabled does not depend on an identity: the first test gives none for SoundCloud
        // and finds it enabled too.
        EXPECT_EQ (set["SOUNDCLOUD_ENABLED"], "true");
    }

    folder.deleteRecursively();
}
