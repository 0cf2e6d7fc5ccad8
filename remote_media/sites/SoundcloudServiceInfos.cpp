/*
 * Holds SoundCloud's hosts and sign-in endpoints and reads the signed-in user's profile from its
 * API. Failure to get a profile shows as an empty UserProfile, not as a null pointer.
 */
#include "remote_media/sites/SoundcloudServiceInfos.h"

#include "remote_media/AuthInfo.h"

namespace remote_media
{

SoundcloudServiceInfos::SoundcloudServiceInfos (const juce::StringPairArray& configuration)
    : ServiceInfos (configuration, "SoundCloud", juce::Colour (0xffff5500), false, "SOUNDCLOUD_CLIENTID", "SOUNDCLOUD_CLIENTSECRET")
{
    webHost = host (configuration, "WEB", "https://soundcloud.com");
    apiHost = host (configuration, "API", "https://api.soundcloud.com");
    chartsHost = host (configuration, "CHARTS", "https://api-v2.soundcloud.com");
    // Both endpoints are put together from the hosts, so the hosts have to be assigned first.
    authorizationEndpoint = webHost + "/connect";
    tokenEndpoint = apiHost + "/oauth2/token";
    scope = "non-expiring";
}

std::unique_ptr<UserProfile> SoundcloudServiceInfos::fetchUserProfile (AuthInfo& token) const
{
    auto profile = std::make_unique<UserProfile>();
    auto accessToken = token.getAccessToken (true);

    // Without a token no request is made.
    if (accessToken.isEmpty())
        return profile;

    auto reply = requestProfile (juce::URL (apiHost + "/me.json"), "OAuth " + accessToken);

    if (! reply.isObject())
        return profile;

    profile->id = text (reply, "id");
    profile->name = text (reply, "username");
    profile->pictureUrl = text (reply, "avatar_url");

    // Only properties present in the reply are copied, so a missing count stays absent instead of
    // being stored as an empty value.
    for (auto* property : { "followers_count", "track_count", "public_favorites_count", "permalink_url" })
        if (reply.hasProperty (property))
            profile->properties.set (property, reply[property]);

    return profile;
}

} // namespace remote_media
