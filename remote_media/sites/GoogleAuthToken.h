#pragma once

#include "remote_media/AuthInfo.h"

namespace remote_media
{

/** The Google accounts token (YouTube): it expires, counts as signed out then, is renewed on its own
    thread when the message thread asks, and is revoked at sign-out. */
class GoogleAuthToken : public AuthInfo
{
public:
    GoogleAuthToken (const ServiceInfos& infos, const juce::String& storedState)
        : AuthInfo (infos, { "GoogleAuth", { "access_token", "token_type", "expires_in", "refresh_token", "generationTime" },
                                   true, true, true, Rules::SignOut::revokeByPost }, storedState)
    {
    }
};

} // namespace remote_media
