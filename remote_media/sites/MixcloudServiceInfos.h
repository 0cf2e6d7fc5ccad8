#pragma once

#include "remote_media/ServiceInfos.h"

namespace remote_media
{

/** Mixcloud: sign-in at its web host, profile at its API host; tokens never expire. */
class MixcloudServiceInfos : public ServiceInfos
{
public:
    explicit MixcloudServiceInfos (const juce::StringPairArray& configuration);
    std::unique_ptr<UserProfile> fetchUserProfile (AuthInfo& token) const override;

    juce::String apiHost, webHost;
};

} // namespace remote_media
