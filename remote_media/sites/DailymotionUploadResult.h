#pragma once

#include "remote_media/UploadResult.h"

namespace remote_media
{

/** What Dailymotion answered to the metadata of a new video: its page and its thumbnail. */
class DailymotionUploadResult : public UploadResult
{
public:
    DailymotionUploadResult() = default;

    void parse (const juce::String& response) override;

};

} // namespace remote_media
