/*
 * Uploads a video by Google's resumable protocol. A first request sends the details as JSON and
 * gets a session address in the "Location" header; the file then goes to that address. When the
 * connection drops, the session is asked how many bytes it holds and the next request starts from
 * there. Preparation comes before all this and clean-up after it, whatever the outcome.
 */
#include "remote_media/sites/YoutubeUploadTask.h"

#include "remote_media/AuthInfo.h"
#include "remote_media/JsonFromOutside.h"

namespace remote_media
{

namespace youtube_upload_task
{

/** How often a dropped connection is resumed before the upload gives up. */
constexpr int maximumResumes = 5;

juce::String quoted (const juce::String& text)
{
    // JSON::toString adds the surrounding quotes too, so the callers must not add their own.
    return juce::JSON::toString (juce::var (text));
}

/** The video's details for the upload session, every text escaped as JSON. */
juce::String metadata (const YoutubeUploadDetails& details)
{
    // User tags come first, then the fixed ones; with neither, the list is written as an empty
    // array.
    juce::StringArray tags;

    for (auto& tag : details.userTags)
        tags.add (quoted (tag));

    for (auto& tag : details.fixedTags)
        tags.add (quoted (tag));

    juce::String text;
    text << "{\"snippet\": {\"title\": " << quoted (details.title) << ","
         << "\"description\": " << quoted (details.description) << ","
         << "\"tags\": [" << tags.joinIntoString (",") << "],"
         << "\"categoryId\": " << details.categoryId << "},"
         << "\"status\": {\"privacyStatus\": " << quoted (details.privacyStatus) << "}}";
    return text;
}

/** The bytes a "Range: bytes=0-<last>" answer says the site holds; 0 without one. */
juce::int64 heldBytes (const juce::StringPairArray& headers)
{
    auto range = headers.getValue ("Range", {});
    // The range names the last byte held, so the count is one more: "bytes=0-499" means 500 bytes,
    // and the next to send is byte 500.
    return range.startsWith ("bytes=0-") ? range.fromFirstOccurrenceOf ("-", false, false).getLargeIntValue() + 1 : 0;
}

} // namespace youtube_upload_task

// The result needs the web address to make the watch link when it parses the answer.
YoutubeUploadTask::YoutubeUploadTask (const YoutubeServiceInfos& siteInfos, AuthInfo& signInToken)
    : UploadTask (signInToken), infos (siteInfos), result (siteInfos.webHost)
{
}

const YoutubeUploadResult& YoutubeUploadTask::upload (const YoutubeUploadDetails& details, task::Task& running)
{
    begin (running);

    if (prepareUploadFile (details, details.getTracklist(), { juce::translate ("Transcoding") }, result))
        send (details);

    // Runs after a failed preparation or send as well.
    cleanUp (details);
    return result;
}

void YoutubeUploadTask::send (const YoutubeUploadDetails& details)
{
    juce::File file (details.uploadFile);
    // Only the details travel in this request; the video's type and length are announced in
    // headers.
    FormRequest request (juce::URL (infos.apisHost + "/upload/youtube/v3/videos")
                             .withParameter ("uploadType", "resumable")
                             .withParameter ("part", "snippet,status")
                             .withPOSTData (youtube_upload_task::metadata (details)));
    // Keys ignore case, so a "location" header is found as "Location" below.
    juce::StringPairArray headers (true);
    auto answer = sendRequest (request, progressOf ({ juce::translate ("Uploading") }),
                               "Authorization: Bearer " + signIn.getAccessToken (true) + "\r\nX-Upload-Content-Type: video/*"
                                   + "\r\nX-Upload-Content-Length: " + juce::String (file.getSize()),
                               "application/json", "POST", false, false, &headers);
    auto session = headers.getValue ("Location", {});

    if (session.isEmpty())
    {
        // Nothing is sent without a session; the site's own words say why.
        auto why = parseJsonFromOutside (answer)["error"]["message"].toString();
        result.failed = true;
        result.message = juce::translate ("Informations upload failled.") + "\n" + (why.isNotEmpty() ? why : headers.getValue ("message", {}));
        return;
    }

    RequestOutcome outcome = RequestOutcome::failed;
    auto response = sendFile (session, file, outcome);
    finish (result, response, outcome);
}

// Sends the file from the offset, and after each dropped connection again from what the site
// holds. Returns the site's last answer, with outcome telling whether it completed.
juce::String YoutubeUploadTask::sendFile (const juce::String& session, const juce::File& file, RequestOutcome& outcome)
{
    auto size = file.getSize();
    juce::int64 offset = 0;

    // Counts the first send as 0, so up to six sends are made: one plus five resumes.
    for (int resumes = 0; resumes <= youtube_upload_task::maximumResumes; ++resumes)
    {
        // Each round makes a new request and asks for the token again.
        FormRequest request (juce::URL::createWithoutParsing (session));
        request.withFileFrom ("file", file, "video/*", offset);
        juce::String headers ("Authorization: Bearer " + signIn.getAccessToken (true));

        // With 500 of 1000 bytes held this says "bytes 500-999/1000". A send from the start needs
        // no range.
        if (offset > 0)
            headers << "\r\nContent-Range: bytes " << offset << "-" << (size - 1) << "/" << size;

        auto answer = sendRequest (request, progressOf ({ juce::translate ("Uploading") }), headers, "application/octet-stream",
                                   "PUT", false, false, nullptr, &outcome);

        // Only a dropped connection goes on to the resume; a cancel must not start another send.
        if (outcome == RequestOutcome::completed || outcome == RequestOutcome::cancelled || shouldAbort())
            return answer;

        // The connection dropped: the session tells how much arrived, and the rest follows.
        juce::String finalAnswer;
        offset = bytesReceived (session, size, finalAnswer);

        // A final answer means the site had already finished, so the outcome of the dropped send
        // is overwritten as completed. A negative offset without an answer means the session could
        // not be asked, and the upload fails.
        if (finalAnswer.isNotEmpty() || offset < 0)
        {
            outcome = finalAnswer.isNotEmpty() ? RequestOutcome::completed : RequestOutcome::failed;
            return finalAnswer;
        }
    }

    // All resumes are used up; outcome still holds what the last send reported.
    return {};
}

// Returns the offset to resume from, or -1 when there is nothing to resume; finalAnswer then tells
// a finished session from a failed query.
juce::int64 YoutubeUploadTask::bytesReceived (const juce::String& session, juce::int64 fileSize, juce::String& finalAnswer)
{
    FormRequest request (juce::URL::createWithoutParsing (session));
    juce::StringPairArray headers (true);
    int status = 0;
    RequestOutcome outcome = RequestOutcome::failed;
    auto answer = sendRequest (request, nullptr,
                               "Authorization: Bearer " + signIn.getAccessToken (true) + "\r\nContent-Range: bytes */" + juce::String (fileSize),
                               "application/octet-stream", "PUT", false, false, &headers, &outcome, &status);

    if (outcome != RequestOutcome::completed)
        return -1;

    // 308 is the protocol's status for an unfinished upload. The limit keeps the offset between 0
    // and the file's size whatever the header says, and without a "Range" header the file starts
    // again from 0.
    if (status == 308)
        return juce::jlimit ((juce::int64) 0, fileSize, youtube_upload_task::heldBytes (headers));

    // The whole file had arrived and only the answer was lost: this is it.
    finalAnswer = answer;
    return -1;
}

} // namespace remote_media
