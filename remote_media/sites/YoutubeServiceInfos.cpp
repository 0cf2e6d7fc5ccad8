/*
 * Holds the addresses and sign-in parameters for YouTube and fetches the signed-in channel as the
 * user's profile. A profile that can't be fetched comes back empty, not null.
 */
#include "remote_media/sites/YoutubeServiceInfos.h"

#include "remote_media/AuthInfo.h"

namespace remote_media
{

YoutubeServiceInfos::YoutubeServiceInfos (const juce::StringPairArray& configuration)
    : GoogleServiceInfos (configuration, "Youtube", juce::Colour (0xff4d8df1), "YOUTUBE_CLIENTID", "YOUTUBE_CLIENTSECRET")
{
    apisHost = host (configuration, "APIS", "https://www.googleapis.com");
    webHost = host (configuration, "WEB", "https://www.youtube.com");
    feedHost = host (configuration, "FEED", "https://gdata.youtube.com");
    // Uploads and the channel's own name and lists: nothing that could manage or delete videos.
    scope = "https://www.googleapis.com/auth/youtube.upload https://www.googleapis.com/auth/youtube.readonly";
}

juce::StringPairArray YoutubeServiceInfos::getExtraAuthorizationParameters() const
{
    // Google hands out a refresh token for offline access, and asking for consent each time makes
    // it do so again for an account that has already agreed.
    juce::StringPairArray extra;
    extra.set ("access_type", "offline");
    extra.set ("prompt", "consent");
    return extra;
}

std::unique_ptr<UserProfile> YoutubeServiceInfos::fetchUserProfile (AuthInfo& token) const
{
    auto profile = std::make_unique<UserProfile>();

    // Without a usable sign-in no request is made.
    if (token.needsSignIn())
        return profile;

    auto url = juce::URL (apisHost + "/youtube/v3/channels").withParameter ("part", "id,snippet").withParameter ("mine", "true");
    auto reply = requestProfile (url, "Bearer " + token.getAccessToken (false));
    auto* items = reply["items"].getArray();

    // getArray() gives null when "items" is not an array, so this test must come before the first
    // item is read.
    if (reply["error"].isObject() || items == nullptr || items->isEmpty())
        return profile;

    auto snippet = items->getReference (0)["snippet"];
    // The channel's title serves as both id and name.
    profile->id = profile->name = text (snippet, "title");
    profile->pictureUrl = snippet["thumbnails"]["default"]["url"].toString();
    return profile;
}

} // namespace remote_media
