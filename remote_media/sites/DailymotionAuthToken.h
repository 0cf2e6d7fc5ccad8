#pragma once

#include "remote_media/AuthInfo.h"

namespace remote_media
{

/** Dailymotion's token: it expires and is renewed on the thread that asks for it; sign-out
    logs out at the site. */
class DailymotionAuthToken : public AuthInfo
{
public:
    DailymotionAuthToken (const ServiceInfos& infos, const juce::String& storedState)
        : AuthInfo (infos, { "DailymotionAuth", { "access_token", "expires_in", "refresh_token", "generationTime" },
                                   true, false, false, Rules::SignOut::logoutWithHeader }, storedState)
    {
    }
};

} // namespace remote_media
