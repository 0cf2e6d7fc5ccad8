#pragma once

#include "remote_media/ServiceInfos.h"

namespace remote_media
{

/** Dailymotion: everything at its API host; tokens expire and are renewed. */
class DailymotionServiceInfos : public ServiceInfos
{
public:
    explicit DailymotionServiceInfos (const juce::StringPairArray& configuration);
    std::unique_ptr<UserProfile> fetchUserProfile (AuthInfo& token) const override;

    juce::String apiHost;
};

} // namespace remote_media
