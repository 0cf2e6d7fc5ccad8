#pragma once

#include "remote_media/sites/UploadingSiteService.h"
#include "remote_media/sites/MixcloudServiceInfos.h"
#include "remote_media/sites/MixcloudAuthToken.h"
#include "remote_media/sites/MixcloudUploadDetailsForm.h"
#include "remote_media/sites/MixcloudUploadTask.h"

namespace remote_media
{

using MixcloudUploading = UploadingSiteService<MixcloudServiceInfos, MixcloudAuthToken,
                                               MixcloudUploadDetails, MixcloudUploadTask, MixcloudUploadDetailsForm>;

/** Mixcloud: audio uploads. */
class MixcloudService : public MixcloudUploading
{
public:
    explicit MixcloudService (const juce::StringPairArray& configuration);

    bool supportsRemoteTracks() const override { return false; }
    bool signIn (bool saveToken, bool openAuthorisationPage) override;
};

} // namespace remote_media
