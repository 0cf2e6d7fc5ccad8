#pragma once

#include "remote_media/ServiceInfos.h"

namespace remote_media
{

/** SoundCloud: sign-in at its web host, profile and uploads at its API host; tokens never expire. */
class SoundcloudServiceInfos : public ServiceInfos
{
public:
    explicit SoundcloudServiceInfos (const juce::StringPairArray& configuration);
    std::unique_ptr<UserProfile> fetchUserProfile (AuthInfo& token) const override;

    juce::String apiHost, chartsHost, webHost;
};

} // namespace remote_media
