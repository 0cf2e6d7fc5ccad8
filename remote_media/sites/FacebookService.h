#pragma once

#include "remote_media/sites/SiteService.h"
#include "remote_media/sites/FacebookServiceInfos.h"
#include "remote_media/sites/FacebookAuthToken.h"

namespace remote_media
{

/** Facebook: posts, signed in in the embedded browser window. */
class FacebookService : public SiteService<FacebookServiceInfos, FacebookAuthToken>
{
public:
    explicit FacebookService (const juce::StringPairArray& configuration);

    bool supportsRemoteTracks() const override { return false; }
    bool signIn (bool saveToken, bool openAuthorisationPage) override;
};

} // namespace remote_media
