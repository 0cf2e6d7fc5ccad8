#pragma once

#include "remote_media/UploadDetails.h"

namespace remote_media
{

/** SoundCloud's details: its own tag list, the sharing (private unless the user opens it up) and
    whether the tracklist goes on the track as timed comments. */
struct SoundcloudUploadDetails : UploadDetails
{
    SoundcloudUploadDetails() = default;

    /** The shared part of any details; SoundCloud's own fields too when they are SoundCloud's. */
    explicit SoundcloudUploadDetails (const UploadDetails& other) : UploadDetails (other)
    {
        if (auto* own = dynamic_cast<const SoundcloudUploadDetails*> (&other))
        {
            tags = own->tags;
            sharing = own->sharing;
            postTracklistAsComments = own->postTracklistAsComments;
        }
    }

    juce::StringArray tags;
    /** "public" or "private". */
    juce::String sharing { "private" };
    bool postTracklistAsComments = true;
};

} // namespace remote_media
