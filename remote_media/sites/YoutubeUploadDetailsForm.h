#pragma once

#include "remote_media/UploadDetailsForm.h"
#include "remote_media/sites/YoutubeServiceInfos.h"
#include "remote_media/sites/YoutubeUploadDetails.h"

namespace remote_media
{

/** YouTube's upload form: no artwork (the video has its slides), public, unlisted or private. */
class YoutubeUploadDetailsForm : public UploadDetailsForm
{
public:
    YoutubeUploadDetailsForm (const YoutubeServiceInfos& infos, YoutubeUploadDetails& details, AuthInfo& token);

private:
    void privacyChosen (int itemId) override;
    void layOut (int w, int h) override;

    YoutubeUploadDetails& youtube;
};

} // namespace remote_media
