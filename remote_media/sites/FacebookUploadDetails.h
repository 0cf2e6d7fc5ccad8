#pragma once

#include "remote_media/UploadDetails.h"

namespace remote_media
{

/** Facebook's details: the shared ones, with the site's limit of five tags and the slides' setting. */
struct FacebookUploadDetails : UploadDetails
{
    FacebookUploadDetails()
    {
        videoSetting = 10;
        maxTags = 5;
    }

    explicit FacebookUploadDetails (const UploadDetails& other) : UploadDetails (other)
    {
        maxTags = 5;
    }
};

} // namespace remote_media
