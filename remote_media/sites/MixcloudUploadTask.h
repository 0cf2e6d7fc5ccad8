#pragma once

#include "remote_media/UploadTask.h"
#include "remote_media/sites/MixcloudServiceInfos.h"
#include "remote_media/sites/MixcloudUploadDetails.h"
#include "remote_media/sites/MixcloudUploadResult.h"

namespace remote_media
{

/** A recording sent to Mixcloud in one multipart request with its details, tags, tracklist
    sections and artwork. */
class MixcloudUploadTask : public UploadTask
{
public:
    MixcloudUploadTask (const MixcloudServiceInfos& siteInfos, AuthInfo& signInToken);

    /** The site's worker thread, once. Runs the whole upload; the result lives as long as the task. */
    const MixcloudUploadResult& upload (const MixcloudUploadDetails& details, task::Task& running);

private:
    void send (const MixcloudUploadDetails& details);
    static constexpr int maxArtworkWidth = 1000, maxArtworkHeight = 1000;

    const MixcloudServiceInfos& infos;
    MixcloudUploadResult result;
};

} // namespace remote_media
