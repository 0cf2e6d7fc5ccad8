#pragma once

#include "remote_media/AuthInfo.h"

namespace remote_media
{

/** SoundCloud's token: it never expires and ends only here. */
class SoundcloudAuthToken : public AuthInfo
{
public:
    SoundcloudAuthToken (const ServiceInfos& infos, const juce::String& storedState)
        : AuthInfo (infos, { "SoundcloudAuth", { "access_token" } }, storedState)
    {
    }
};

} // namespace remote_media
