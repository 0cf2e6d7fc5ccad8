#pragma once

#include "remote_media/UploadDetails.h"

namespace remote_media
{

/** Mixcloud's details: the shared ones, with the site's limit of five tags and the slides' setting. */
struct MixcloudUploadDetails : UploadDetails
{
    MixcloudUploadDetails()
    {
        videoSetting = 10;
        maxTags = 5;
    }

    explicit MixcloudUploadDetails (const UploadDetails& other) : UploadDetails (other)
    {
        maxTags = 5;
    }
};

} // namespace remote_media
