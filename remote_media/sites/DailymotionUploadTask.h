#pragma once

#include "remote_media/UploadTask.h"
#include "remote_media/sites/DailymotionServiceInfos.h"
#include "remote_media/sites/DailymotionUploadDetails.h"
#include "remote_media/sites/DailymotionUploadResult.h"

namespace remote_media
{

/** A video sent to Dailymotion in four steps: an upload address, the file, a video made of it, its
    details. A step that fails ends the upload and says which step it was. */
class DailymotionUploadTask : public UploadTask
{
public:
    DailymotionUploadTask (const DailymotionServiceInfos& siteInfos, AuthInfo& signInToken);

    /** The site's worker thread, once. Runs the whole upload; the result lives as long as the task. */
    const DailymotionUploadResult& upload (const DailymotionUploadDetails& details, task::Task& running);

private:
    void send (const DailymotionUploadDetails& details);
    /** The value named in a step's answer; empty, with the result failed and saying why, when the
        step failed. */
    juce::String step (const juce::String& response, const char* member, const juce::String& failure);

    const DailymotionServiceInfos& infos;
    DailymotionUploadResult result;
};

} // namespace remote_media
