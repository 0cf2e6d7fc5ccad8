#pragma once

#include "remote_media/sites/SiteService.h"
#include "remote_media/sites/DailymotionServiceInfos.h"
#include "remote_media/sites/DailymotionAuthToken.h"

namespace remote_media
{

/** Dailymotion: video uploads. */
class DailymotionService : public SiteService<DailymotionServiceInfos, DailymotionAuthToken>
{
public:
    explicit DailymotionService (const juce::StringPairArray& configuration);

    bool supportsRemoteTracks() const override { return false; }
    bool signIn (bool saveToken, bool openAuthorisationPage) override;
};

} // namespace remote_media
