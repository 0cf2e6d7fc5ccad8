#pragma once

#include "remote_media/UploadDetails.h"

namespace remote_media
{

/** YouTube's details: the video category and who may watch (private unless the user opens it up). */
struct YoutubeUploadDetails : UploadDetails
{
    YoutubeUploadDetails() = default;

    explicit YoutubeUploadDetails (const UploadDetails& other) : UploadDetails (other)
    {
        if (auto* own = dynamic_cast<const YoutubeUploadDetails*> (&other))
        {
            categoryId = own->categoryId;
            privacyStatus = own->privacyStatus;
        }
    }

    int categoryId = 0;
    /** "public", "unlisted" or "private". */
    juce::String privacyStatus { "private" };
};

} // namespace remote_media
