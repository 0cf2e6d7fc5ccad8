#pragma once

#include "remote_media/UploadResult.h"

namespace remote_media
{

/** What SoundCloud answered to a new track: its page, its artwork and its id (for the comments). */
class SoundcloudUploadResult : public UploadResult
{
public:
    SoundcloudUploadResult() = default;

    void parse (const juce::String& response) override;

    /** The id of the new track. */
    juce::String trackId;
};

} // namespace remote_media
