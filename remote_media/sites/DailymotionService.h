#pragma once

#include "remote_media/sites/UploadingSiteService.h"
#include "remote_media/sites/DailymotionServiceInfos.h"
#include "remote_media/sites/DailymotionAuthToken.h"
#include "remote_media/sites/DailymotionUploadDetailsForm.h"
#include "remote_media/sites/DailymotionUploadTask.h"

namespace remote_media
{

using DailymotionUploading = UploadingSiteService<DailymotionServiceInfos, DailymotionAuthToken,
                                                  DailymotionUploadDetails, DailymotionUploadTask, DailymotionUploadDetailsForm>;

/** Dailymotion: video uploads. */
class DailymotionService : public DailymotionUploading
{
public:
    explicit DailymotionService (const juce::StringPairArray& configuration);

    bool supportsRemoteTracks() const override { return false; }
    bool signIn (bool saveToken, bool openAuthorisationPage) override;

private:
    void prepare (DailymotionUploadDetails& details) override { details.channel = "music"; }
};

} // namespace remote_media
