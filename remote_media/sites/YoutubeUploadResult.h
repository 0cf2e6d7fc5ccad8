#pragma once

#include "remote_media/UploadResult.h"

namespace remote_media
{

/** What YouTube answered to a new video: its id, its watch page and its thumbnail. */
class YoutubeUploadResult : public UploadResult
{
public:
    /** The site's public web address, before the watch page of a new video. */
    explicit YoutubeUploadResult (const juce::String& webAddress = {}) : webBase (webAddress) {}

    void parse (const juce::String& response) override;

private:
    juce::String webBase;
};

} // namespace remote_media
