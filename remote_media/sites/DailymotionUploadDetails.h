#pragma once

#include "remote_media/UploadDetails.h"

namespace remote_media
{

/** Dailymotion's details: who may watch (private unless the user opens it up) and the channel. */
struct DailymotionUploadDetails : UploadDetails
{
    DailymotionUploadDetails() = default;

    explicit DailymotionUploadDetails (const UploadDetails& other) : UploadDetails (other)
    {
        if (auto* own = dynamic_cast<const DailymotionUploadDetails*> (&other))
        {
            privacy = own->privacy;
            channel = own->channel;
        }
    }

    /** "public" or "private". */
    juce::String privacy { "private" };
    juce::String channel;
};

} // namespace remote_media
