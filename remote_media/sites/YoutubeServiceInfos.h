#pragma once

#include "remote_media/sites/GoogleServiceInfos.h"

namespace remote_media
{

/** YouTube: Google accounts for sign-in (offline access, so the token can be renewed), the data
    interface for the channel that stands for the profile. */
class YoutubeServiceInfos : public GoogleServiceInfos
{
public:
    explicit YoutubeServiceInfos (const juce::StringPairArray& configuration);
    std::unique_ptr<UserProfile> fetchUserProfile (AuthInfo& token) const override;
    juce::StringPairArray getExtraAuthorizationParameters() const override;

    juce::String apisHost, webHost, feedHost;
};

} // namespace remote_media
