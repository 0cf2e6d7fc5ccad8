/*
 * Runs one SoundCloud upload from start to end on the calling thread. The file is prepared, then
 * sent with its details, and the comments follow only once the result holds the new track's id.
 * Every step writes to or reads the one result member, which upload() returns by reference.
 */
#include "remote_media/sites/SoundcloudUploadTask.h"

#include "remote_media/AuthInfo.h"

namespace remote_media
{

SoundcloudUploadTask::SoundcloudUploadTask (const SoundcloudServiceInfos& siteInfos, AuthInfo& signInToken)
    : UploadTask (signInToken), infos (siteInfos)
{
}

const SoundcloudUploadResult& SoundcloudUploadTask::upload (const SoundcloudUploadDetails& details, task::Task& running)
{
    begin (running);

    // When preparation fails nothing is sent, and the result it was given is what the caller gets.
    if (prepareUploadFile (details, {}, { juce::translate ("Transcoding") }, result))
    {
        send (details);

        // Must follow send(): the comments' address needs the trackId that a successful answer
        // supplies.
        if (details.postTracklistAsComments && ! result.failed)
            postComments (details);
    }

    // Reached on success, failure and abort alike, so details.uploadFile must not be relied on
    // afterwards.
    cleanUp (details);
    return result;
}

void SoundcloudUploadTask::send (const SoundcloudUploadDetails& details)
{
    // User tags and fixed tags become one text parted by spaces: "house", "deep" and a fixed
    // "live" give "house deep live".
    FormRequest request (juce::URL (infos.apiHost + "/tracks.json")
                             .withParameter ("track[title]", details.title)
                             .withParameter ("track[description]", details.description)
                             .withParameter ("track[sharing]", details.sharing)
                             .withParameter ("track[tag_list]", details.tags.joinIntoString (" ") + " " + details.fixedTags.joinIntoString (" "))
                             .withParameter ("track[genre]", "mix")
                             .withParameter ("track[track_type]", "recording"));
    juce::File file (details.uploadFile);
    request.withFile ("track[asset_data]", file, "audio/*");

    auto artwork = writeArtworkFile (details, maxArtworkWidth, maxArtworkHeight);

    // Artwork is optional: without a written image the track goes out with its audio alone.
    if (artwork.existsAsFile())
        request.withFile ("track[artwork_data]", artwork, "image/png");

    // The token goes in a header: only the site's own hosts ever receive it.
    RequestOutcome outcome = RequestOutcome::failed;
    auto response = sendRequest (request, progressOf ({ "Uploading" }), "Authorization: OAuth " + signIn.getAccessToken (true),
                                 "application/x-www-form-urlencoded", "POST", true, false, nullptr, &outcome);
    finish (result, response, outcome);
}

void SoundcloudUploadTask::postComments (const SoundcloudUploadDetails& details)
{
    auto address = infos.apiHost + "/tracks/" + juce::URL::addEscapeChars (result.trackId, true) + "/comments";

    // One request per entry, with the abort checked before each, so a cancel keeps the comments
    // already posted. An entry with startMs 90000 is sent with the timestamp 90000.
    for (auto& entry : details.getTracklist())
    {
        if (shouldAbort())
            return;

        // A comment that fails leaves the track as it is; the upload itself succeeded.
        postRequest (juce::URL (address)
                         .withParameter ("comment[body]", entry.artist + " - " + entry.title)
                         .withParameter ("comment[timestamp]", juce::String (entry.startMs)),
                     "Authorization: OAuth " + signIn.getAccessToken (true), "application/x-www-form-urlencoded", true, true);
    }
}

} // namespace remote_media
