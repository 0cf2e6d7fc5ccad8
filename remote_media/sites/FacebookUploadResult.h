#pragma once

#include "remote_media/UploadResult.h"

namespace remote_media
{

/** What Facebook answered to a new post: a link to it, and the program's own picture for the dialog. */
class FacebookUploadResult : public UploadResult
{
public:
    /** The site's public web address, before the id of a new post. */
    explicit FacebookUploadResult (const juce::String& webAddress = {}) : webBase (webAddress) {}

    void parse (const juce::String& response) override;

private:
    juce::String webBase;
};

} // namespace remote_media
