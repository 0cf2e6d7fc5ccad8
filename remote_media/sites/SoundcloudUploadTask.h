#pragma once

#include "remote_media/UploadTask.h"
#include "remote_media/sites/SoundcloudServiceInfos.h"
#include "remote_media/sites/SoundcloudUploadDetails.h"
#include "remote_media/sites/SoundcloudUploadResult.h"

namespace remote_media
{

/** A recording sent to SoundCloud in one multipart request with its details and artwork, then,
    when asked, its tracklist as comments at the tracks' times. */
class SoundcloudUploadTask : public UploadTask
{
public:
    SoundcloudUploadTask (const SoundcloudServiceInfos& siteInfos, AuthInfo& signInToken);

    /** The site's worker thread, once. Runs the whole upload; the result lives as long as the task. */
    const SoundcloudUploadResult& upload (const SoundcloudUploadDetails& details, task::Task& running);

private:
    void send (const SoundcloudUploadDetails& details);
    void postComments (const SoundcloudUploadDetails& details);

    static constexpr int maxArtworkWidth = 1000, maxArtworkHeight = 1000;

    const SoundcloudServiceInfos& infos;
    SoundcloudUploadResult result;
};

} // namespace remote_media
