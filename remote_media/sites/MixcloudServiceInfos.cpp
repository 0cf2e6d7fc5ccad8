#include "remote_media/sites/MixcloudServiceInfos.h"

#include "remote_media/AuthInfo.h"

namespace remote_media
{

MixcloudServiceInfos::MixcloudServiceInfos (const juce::StringPairArray& configuration)
    : ServiceInfos (configuration, "Mixcloud", juce::Colour (0xff284450), true, "MIXCLOUD_CLIENTID", "MIXCLOUD_CLIENTSECRET")
{
    webHost = host (configuration, "WEB", "https://www.mixcloud.com");
    apiHost = host (configuration, "API", "https://api.mixcloud.com");
    authorizationEndpoint = webHost + "/oauth/authorize";
    tokenEndpoint = webHost + "/oauth/access_token";
}

std::unique_ptr<UserProfile> MixcloudServiceInfos::fetchUserProfile (AuthInfo& token) const
{
    auto profile = std::make_unique<UserProfile>();
    auto reply = requestProfile (juce::URL (apiHost + "/me/"), "Bearer " + token.getAccessToken (true));

    if (reply.isObject() && ! reply["error"].isObject())
    {
        profile->id = profile->name = text (reply, "username");
        profile->pictureUrl = reply["pictures"]["medium"].toString();
    }

    return profile;
}

} // namespace remote_media
