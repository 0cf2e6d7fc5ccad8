// The upload services' configuration as the upload service manager reads it.
#include "program/marlowfen/ServiceConfiguration.h"

#include <gtest/gtest.h>

using marlowfen_program::ServiceConfiguration;

TEST (ServiceConfiguration, OffersDailymotionSoundCloudAndYouTubeWithPublicIdentitiesOnly)
{
    juce::StringPairArray given;
    given.set ("YOUTUBE_CLIENTID", "123456789012-abc.apps.example");
    given.set ("YOUTUBE_CLIENTSECRET", "must-not-be-kept");
    given.set ("RDIO_LEGACYCLIENTSECRET", "must-not-be-kept");
    given.set ("EXTRA_KEY", "ignored");
    const auto set = ServiceConfiguration::make (given);

    juce::StringArray created;

    for (const auto& service : ServiceConfiguration::readServices())
        if (set.getValue (service + "_ENABLED", "false") == "true")
            created.add (service);

    EXPECT_EQ (created, (juce::StringArray { "SOUNDCLOUD", "YOUTUBE", "DAILYMOTION" }));

    // Keys ignore case, as the services ask in their own.
    EXPECT_EQ (set["youtube_clientid"], "123456789012-abc.apps.example");
    EXPECT_EQ (set["Youtube_Enabled"], "true");

    for (const auto& key : set.getAllKeys())
        if (key.contains ("SECRET"))
            EXPECT_EQ (set[key], "") << key;

    EXPECT_FALSE (set.containsKey ("EXTRA_KEY"));

    for (const auto* key : { "BEATSMUSIC_ENABLED", "DEEZER_CLIENTID", "DROPBOX_CLIENTSECRET", "GOOGLEDRIVE_CLIENTCERTURL",
                             "RDIO_LEGACYCLIENTID", "SPOTIFY_ENABLED", "FACEBOOK_ENABLED", "MIXCLOUD_CLIENTID" })
        EXPECT_TRUE (set.containsKey (key)) << key;

    EXPECT_FALSE (set.containsKey ("SPOTIFY_CLIENTID"));
    EXPECT_EQ (set.getAllKeys()[0], "BEATSMUSIC_ENABLED");
    EXPECT_EQ (set.getAllKeys()[set.size() - 1], "SPOTIFY_ENABLED");
}
