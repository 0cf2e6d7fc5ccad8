/*
 * Uploads one recording to Mixcloud as a single form post. The file is prepared first, and the
 * request is built and sent only when that succeeds; cleanUp follows in both cases. The outcome
 * ends up in the result member, which upload returns by reference, so the task must outlive its
 * use.
 */
#include "remote_media/sites/MixcloudUploadTask.h"

#include "remote_media/AuthInfo.h"

namespace remote_media
{

MixcloudUploadTask::MixcloudUploadTask (const MixcloudServiceInfos& siteInfos, AuthInfo& signInToken)
    : UploadTask (signInToken), infos (siteInfos), result (siteInfos.webHost)
{
}

const MixcloudUploadResult& MixcloudUploadTask::upload (const MixcloudUploadDetails& details, task::Task& running)
{
    begin (running);

    if (prepareUploadFile (details, {}, { juce::translate ("transcoding"), 0.0, 0.25 }, result))
        send (details);

    cleanUp (details);
    return result;
}

void MixcloudUploadTask::send (const MixcloudUploadDetails& details)
{
    auto url = juce::URL (infos.apiHost + "/upload/").withParameter ("name", details.title).withParameter ("description", details.description);
    // User tags come first and fixed tags continue the same index: two user tags and one fixed tag
    // become tags-0-tag, tags-1-tag and tags-2-tag.
    juce::StringArray tags (details.userTags);
    tags.addArray (details.fixedTags);

    for (int i = 0; i < tags.size(); ++i)
        url = url.withParameter ("tags-" + juce::String (i) + "-tag", tags[i]);

    auto tracklist = details.getTracklist();

    for (int k = 0; k < tracklist.size(); ++k)
    {
        auto section = "sections-" + juce::String (k) + "-";
        // Start times go out in whole seconds; the integer division drops the rest, so 61999 ms is
        // sent as 61.
        url = url.withParameter (section + "artist", tracklist[k].artist)
                  .withParameter (section + "song", tracklist[k].title)
                  .withParameter (section + "start_time", juce::String (tracklist[k].startMs / 1000));
    }

    FormRequest request (url);
    request.withFile ("mp3", juce::File (details.uploadFile), "audio/mp3");

    auto artwork = writeArtworkFile (details, maxArtworkWidth, maxArtworkHeight);

    // Without an artwork file the picture field is left out and the upload still goes ahead.
    if (artwork.existsAsFile())
        request.withFile ("picture", artwork, "image/*");

    // The token goes in a header, not in the address, where logs and proxies would keep it.
    RequestOutcome outcome = RequestOutcome::failed;
    auto response = sendRequest (request, progressOf ({ juce::translate ("uploading"), 0.25, 0.75 }),
                                 "Authorization: Bearer " + signIn.getAccessToken (true), "application/x-www-form-urlencoded",
                                 "POST", true, false, nullptr, &outcome);
    finish (result, response, outcome);
}

} // namespace remote_media
