#pragma once

#include "remote_media/AuthInfo.h"

namespace remote_media
{

/** Facebook's token: signed in to in the system's browser like the other sites. A restored token
    that outlived its lifetime asks for a new sign-in; there is no renewal. */
class FacebookAuthToken : public AuthInfo
{
public:
    FacebookAuthToken (const ServiceInfos& infos, const juce::String& storedState)
        : AuthInfo (infos, { "FacebookAuth", { "access_token", "expires", "generationTime" },
                             false, false, false, Rules::SignOut::local, true }, storedState)
    {
    }
};

} // namespace remote_media
