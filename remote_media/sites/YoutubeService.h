#pragma once

#include "remote_media/sites/SiteService.h"
#include "remote_media/sites/YoutubeServiceInfos.h"
#include "remote_media/sites/GoogleAuthToken.h"

namespace remote_media
{

/** YouTube: video uploads and remote tracks, signed in with Google accounts. */
class YoutubeService : public SiteService<YoutubeServiceInfos, GoogleAuthToken>
{
public:
    explicit YoutubeService (const juce::StringPairArray& configuration);

    bool supportsRemoteTracks() const override { return true; }
    bool signIn (bool saveToken, bool openAuthorisationPage) override;
};

} // namespace remote_media
