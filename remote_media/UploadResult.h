#pragma once

#include <juce_core/juce_core.h>

namespace remote_media
{

/** What an upload got back. A result made with failed set says that nothing was started. */
struct UploadResult
{
    explicit UploadResult (bool hasFailed = true) : failed (hasFailed) {}

    bool failed;
    juce::String message;
    juce::String link;
};

} // namespace remote_media
