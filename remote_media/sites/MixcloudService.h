#pragma once

#include "remote_media/sites/SiteService.h"
#include "remote_media/sites/MixcloudServiceInfos.h"
#include "remote_media/sites/MixcloudAuthToken.h"

namespace remote_media
{

/** Mixcloud: audio uploads. */
class MixcloudService : public SiteService<MixcloudServiceInfos, MixcloudAuthToken>
{
public:
    explicit MixcloudService (const juce::StringPairArray& configuration);

    bool supportsRemoteTracks() const override { return false; }
    bool signIn (bool saveToken, bool openAuthorisationPage) override;
};

} // namespace remote_media
