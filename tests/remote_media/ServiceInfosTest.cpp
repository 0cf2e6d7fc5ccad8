/*
 * Checks what each site's description makes of its configuration and of the answer to a profile
 * request. The fixture points the sites' host settings at a local server and tells that server
 * which token to accept; a token object is then built from saved state and handed to the
 * description, which fetches and maps the profile. Refused or unreadable answers must give an
 * empty profile. The last two tests send no profile request and look at the credentials, endpoints
 * and scopes read from the configuration.
 */
#include "remote_media/WebRequests.h"
#include "remote_media/sites/FacebookServiceInfos.h"
#include "remote_media/sites/MixcloudAuthToken.h"
#include "remote_media/sites/DailymotionServiceInfos.h"
#include "remote_media/sites/MixcloudServiceInfos.h"
#include "remote_media/sites/SoundcloudServiceInfos.h"
#include "remote_media/sites/YoutubeServiceInfos.h"
#include "tests/remote_media/support/FakeSites.h"
#include "tests/remote_media/support/LocalSiteServer.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace remote_media;
using namespace remote_media_test;

namespace
{

// Holds the same token that SetUp() announces to the server, so requests made with this state are
// accepted.
const char* const grantedState = "<Auth><VALUE name=\"access_token\" val=\"token-1\"/></Auth>";

class Profiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning());
        control ("any_token", "token-1");
    }

    void TearDown() override { folder.deleteRecursively(); }

    // The server is set up through a request of its own, so a test can change its answers between
    // two fetches.
    void control (const juce::String& name, const juce::String& value)
    {
        FormRequest request (server.url ("/control").withParameter (name, value));
        sendRequest (request, nullptr, {}, {}, "POST", true, false, nullptr);
    }

    juce::StringPairArray configuration() const
    {
        juce::StringPairArray set (true);

        // Five sites times five kinds give 25 keys, so a description finds the local server under
        // whichever of these kinds it looks up.
        for (auto* site : { "SOUNDCLOUD", "YOUTUBE", "MIXCLOUD", "DAILYMOTION", "FACEBOOK" })
            for (auto* kind : { "WEB", "API", "APIS", "ACCOUNTS", "GRAPH" })
                set.set (juce::String (site) + "_" + kind + "_HOST", server.address (""));

        return set;
    }

    /** The profile a token with that state reads, once its thread ended. */
    std::unique_ptr<UserProfile> profileOf (const ServiceInfos& infos, const juce::String& state)
    {
        // One token class serves all the sites here, as the site's behaviour comes from the infos
        // passed in. An empty state gives a token with nothing to send.
        MixcloudAuthToken token (infos, state);
        // The token does work on a thread of its own. Waiting for it keeps that work from
        // overlapping the fetch below and from adding requests after a test has counted them.
        token.waitForWork();
        return infos.fetchUserProfile (token);
    }

    LocalSiteServer server;
    juce::File folder { test_support::createUniqueTempFolder ("remote-media-profiles") };
    FakeProgram program { folder };
};

TEST_F (Profiles, EachSiteMapsItsAnswer)
{
    SoundcloudServiceInfos soundcloud (configuration());
    YoutubeServiceInfos youtube (configuration());
    MixcloudServiceInfos mixcloud (configuration());
    DailymotionServiceInfos dailymotion (configuration());
    FacebookServiceInfos facebook (configuration());

    struct Case { const ServiceInfos* infos; const char* id; const char* name; const char* picture; };
    // The sites differ in what they offer: Youtube and Mixcloud show the same text as id and name,
    // and Dailymotion gives no picture, which leaves that field empty.
    const Case cases[] = {
        { &soundcloud, "7", "dj", "https://pic" },
        { &youtube, "Chan", "Chan", "https://t" },
        { &mixcloud, "mixer", "mixer", "https://m" },
        { &dailymotion, "x1", "Daily Person", "" },
        { &facebook, "99", "Face Book", "https://f" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.infos->name.toStdString());
        auto profile = profileOf (*c.infos, grantedState);
        EXPECT_EQ (profile->id, c.id);
        EXPECT_EQ (profile->name, c.name);
        EXPECT_EQ (profile->pictureUrl, c.picture);
    }

    // Values without a field of their own in the profile are kept as properties.
    EXPECT_EQ (profileOf (soundcloud, grantedState)->properties["track_count"].toString(), "12");
    // SoundCloud's profile was fetched again after Facebook's, and the identity is still the one
    // Facebook gave.
    EXPECT_EQ (program.identity, "Face Book f@b");
    EXPECT_GT (program.saves.load(), 0);
}

TEST_F (Profiles, UnreadableOrRefusedAnswersGiveAnEmptyProfile)
{
    YoutubeServiceInfos youtube (configuration());
    SoundcloudServiceInfos soundcloud (configuration());

    struct Case { const char* body; const char* what; };
    // Several of these bodies contain a usable title, so the error beside it or the text after it
    // has to win. The nested arrays check that depth alone leads to an empty profile.
    const Case cases[] = {
        { "{\"items\":[]}", "a channel-less account" },
        { "{\"error\":{\"code\":403},\"items\":[{\"snippet\":{\"title\":\"x\"}}]}", "an error beside items" },
        { "{\"items\":[{\"snippet\":{\"title\":\"x\"}}]} junk", "junk after the answer" },
        { "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", "deep nesting" },
        { "{\"items\":\"none\"}", "items of the wrong kind" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        control ("profile_body", c.body);
        EXPECT_TRUE (profileOf (youtube, grantedState)->isEmpty());
    }

    control ("profile_body", "");
    // Taken after the control request, so that request cannot be part of the difference.
    auto before = server.requests().size();
    EXPECT_TRUE (profileOf (soundcloud, {})->isEmpty());
    EXPECT_EQ (server.requests().size(), before) << "no token, no request";
    // Here a token exists and is sent, but it is not the one announced to the server.
    EXPECT_TRUE (profileOf (youtube, "<Auth><VALUE name=\"access_token\" val=\"unknown\"/></Auth>")->isEmpty());
}

TEST_F (Profiles, CredentialsComeFromTheConfigurationInAnyCase)
{
    auto set = configuration();
    // The keys are found in any case because configuration() makes an array that ignores it; the
    // values are taken as written.
    set.set ("soundcloud_clientid", "abc");
    set.set ("SoundCloud_ClientSecret", "def");
    SoundcloudServiceInfos infos (set);
    EXPECT_EQ (infos.clientId, "abc");
    EXPECT_EQ (infos.clientSecret, "def");
    EXPECT_EQ (infos.authorizationEndpoint, server.address ("/connect"));

    // A host that is not https is not taken.
    set.set ("SOUNDCLOUD_API_HOST", "http://127.0.0.1:1");
    // The unusable host is passed over without an error and the site's built-in address is used,
    // so a bad setting cannot send tokens over plain HTTP.
    EXPECT_EQ (SoundcloudServiceInfos (set).tokenEndpoint, "https://api.soundcloud.com/oauth2/token");
}

TEST_F (Profiles, EachSiteAsksOnlyForWhatUploadsAndTheProfileNeed)
{
    auto set = configuration();
    // Scopes are compared as whole strings, so adding one or changing their order fails here.
    EXPECT_EQ (YoutubeServiceInfos (set).scope,
               "https://www.googleapis.com/auth/youtube.upload https://www.googleapis.com/auth/youtube.readonly")
        << "uploading and reading the channel, never managing or deleting its videos";
    EXPECT_EQ (DailymotionServiceInfos (set).scope, "userinfo manage_videos");
    EXPECT_EQ (SoundcloudServiceInfos (set).scope, "non-expiring");
}

} // namespace
