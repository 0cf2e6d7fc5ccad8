#pragma once

#include "remote_media/ServiceInfos.h"

namespace remote_media
{

/** Facebook: sign-in at its web host, profile at its graph host. */
class FacebookServiceInfos : public ServiceInfos
{
public:
    explicit FacebookServiceInfos (const juce::StringPairArray& configuration);
    std::unique_ptr<UserProfile> fetchUserProfile (AuthInfo& token) const override;

    juce::String graphHost, webHost;
    /** The page a shared playlist links to: the maker's. */
    juce::String playlistPage;
};

} // namespace remote_media
