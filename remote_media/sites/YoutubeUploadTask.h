#pragma once

#include "remote_media/UploadTask.h"
#include "remote_media/sites/YoutubeServiceInfos.h"
#include "remote_media/sites/YoutubeUploadDetails.h"
#include "remote_media/sites/YoutubeUploadResult.h"

namespace remote_media
{

/** A video sent to YouTube by its resumable upload: the details as JSON open an upload session,
    then the file goes to the session's address. A connection that drops while the file is sent
    asks the session how much arrived and sends the rest. */
class YoutubeUploadTask : public UploadTask
{
public:
    YoutubeUploadTask (const YoutubeServiceInfos& siteInfos, AuthInfo& signInToken);

    /** The site's worker thread, once. Runs the whole upload; the result lives as long as the task. */
    const YoutubeUploadResult& upload (const YoutubeUploadDetails& details, task::Task& running);

private:
    void send (const YoutubeUploadDetails& details);
    /** Sends the file to the session, resuming where the site says it stopped; the last answer. */
    juce::String sendFile (const juce::String& session, const juce::File& file, RequestOutcome& outcome);
    /** How many bytes of the file the session holds; -1 when it cannot tell, or when it holds them
        all and its answer (then in finalAnswer) ends the upload. */
    juce::int64 bytesReceived (const juce::String& session, juce::int64 fileSize, juce::String& finalAnswer);

    const YoutubeServiceInfos& infos;
    YoutubeUploadResult result;
};

} // namespace remote_media
