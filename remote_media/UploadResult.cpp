/*
 * Marks upload results as failed, with the details from a site's error object or a general
 * message.
 */
#include "remote_media/UploadResult.h"

namespace remote_media
{

const UploadResult& UploadResult::notStarted()
{
    static const UploadResult result (false);
    return result;
}

bool UploadResult::takeError (const juce::var& answer, const char* codeMember)
{
    auto error = answer["error"];

    // Without an error object the result stays unchanged.
    if (! error.isObject())
        return false;

    failed = true;
    message = error["message"].toString();
    code = error[juce::Identifier (codeMember)].toString();
    return true;
}

void UploadResult::failUnread()
{
    failed = true;
    message = juce::translate ("Upload failled");
}

} // namespace remote_media
