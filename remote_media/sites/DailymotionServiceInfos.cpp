#include "remote_media/sites/DailymotionServiceInfos.h"

#include "remote_media/AuthInfo.h"

namespace remote_media
{

DailymotionServiceInfos::DailymotionServiceInfos (const juce::StringPairArray& configuration)
    : ServiceInfos (configuration, "Dailymotion", juce::Colour (0xff003b99), true, "DAILYMOTION_CLIENTID", "DAILYMOTION_CLIENTSECRET")
{
    apiHost = host (configuration, "API", "https://api.dailymotion.com");
    authorizationEndpoint = apiHost + "/oauth/authorize";
    tokenEndpoint = apiHost + "/oauth/token";
    revokeEndpoint = apiHost + "/logout";
    scope = "userinfo manage_videos";
}

std::unique_ptr<UserProfile> DailymotionServiceInfos::fetchUserProfile (AuthInfo& token) const
{
    auto profile = std::make_unique<UserProfile>();
    auto reply = requestProfile (juce::URL (apiHost + "/user/me").withParameter ("fields", "id,fullname"),
                                 "Bearer " + token.getAccessToken (false));

    if (reply.isObject() && ! reply["error"].isObject())
    {
        profile->id = text (reply, "id");
        profile->name = text (reply, "fullname");
    }

    return profile;
}

} // namespace remote_media
