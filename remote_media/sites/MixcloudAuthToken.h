#pragma once

#include "remote_media/AuthInfo.h"

namespace remote_media
{

/** Mixcloud's token: it never expires and ends only here. */
class MixcloudAuthToken : public AuthInfo
{
public:
    MixcloudAuthToken (const ServiceInfos& infos, const juce::String& storedState)
        : AuthInfo (infos, { "MixcloudAuth", { "access_token" } }, storedState)
    {
    }
};

} // namespace remote_media
