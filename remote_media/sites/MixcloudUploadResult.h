#pragma once

#include "remote_media/UploadResult.h"

namespace remote_media
{

/** What Mixcloud answered to a new mix: links to see and to edit it. */
class MixcloudUploadResult : public UploadResult
{
public:
    /** The site's public web address, before the key of a new mix. */
    explicit MixcloudUploadResult (const juce::String& webAddress = {}) : webBase (webAddress) {}

    void parse (const juce::String& response) override;

private:
    juce::String webBase;
};

} // namespace remote_media
