#include "remote_media/sites/DailymotionUploadTask.h"

#include "remote_media/AuthInfo.h"
#include "remote_media/JsonFromOutside.h"

namespace remote_media
{

namespace dailymotion_upload_task
{

/** The user's tags, then the program's, comma-separated. */
juce::String tags (const DailymotionUploadDetails& details)
{
    juce::StringArray all (details.userTags);
    all.addArray (details.fixedTags);
    return all.joinIntoString (",");
}

} // namespace dailymotion_upload_task

DailymotionUploadTask::DailymotionUploadTask (const DailymotionServiceInfos& siteInfos, AuthInfo& signInToken)
    : UploadTask (signInToken), infos (siteInfos)
{
}

const DailymotionUploadResult& DailymotionUploadTask::upload (const DailymotionUploadDetails& details, task::Task& running)
{
    begin (running);

    if (prepareUploadFile (details, details.getTracklist(), { juce::translate ("transcoding") }, result))
        send (details);

    cleanUp (details);
    return result;
}

juce::String DailymotionUploadTask::step (const juce::String& response, const char* member, const juce::String& failure)
{
    auto answer = parseJsonFromOutside (response);
    auto value = answer[member].toString();

    if (value.isNotEmpty())
        return value;

    // Say which step failed, with the site's own words when it gave any.
    auto siteMessage = answer["error"]["message"].toString();
    result.failed = true;
    result.code = answer["error"]["code"].toString();
    result.message = failure;

    if (siteMessage.isNotEmpty())
        result.message << "\n" << siteMessage;
    else if (response.isEmpty())
        result.message << "\n" << juce::translate (shouldAbort() ? "Upload has been cancelled." : "No answer from the site.");

    return {};
}

void DailymotionUploadTask::send (const DailymotionUploadDetails& details)
{
    auto authorization = "Authorization: Bearer " + signIn.getAccessToken (true);
    auto progress = progressOf ({});

    FormRequest ask (juce::URL (infos.apiHost + "/file/upload"));
    auto uploadAddress = step (sendRequest (ask, progress, authorization, "application/octet-stream", "GET", false, false, nullptr),
                               "upload_url", juce::translate ("Dailymotion did not give an address for the file."));

    if (uploadAddress.isEmpty())
        return;

    // The upload address carries its own permission and may be on another host: no token there.
    FormRequest file (juce::URL::createWithoutParsing (uploadAddress));
    file.withFile ("file", juce::File (details.uploadFile), "video/*");
    auto fileAddress = step (sendRequest (file, progress, {}, "application/octet-stream", "POST", false, true, nullptr),
                             "url", juce::translate ("The file could not be sent to Dailymotion."));

    if (fileAddress.isEmpty())
        return;

    FormRequest create (juce::URL (infos.apiHost + "/videos").withParameter ("url", fileAddress));
    auto videoId = step (sendRequest (create, progress, authorization, "application/octet-stream", "POST", false, false, nullptr),
                         "id", juce::translate ("Dailymotion did not make a video of the file."));

    if (videoId.isEmpty())
        return;

    FormRequest describe (juce::URL (infos.apiHost + "/video/" + juce::URL::addEscapeChars (videoId, true))
                              .withParameter ("title", details.title)
                              .withParameter ("description", details.description)
                              .withParameter ("tags", dailymotion_upload_task::tags (details))
                              .withParameter ("private", details.privacy == "public" ? "false" : "true")
                              .withParameter ("channel", details.channel)
                              .withParameter ("published", "true")
                              .withParameter ("fields", "url,thumbnail_url"));
    RequestOutcome outcome = RequestOutcome::failed;
    auto response = sendRequest (describe, progress, authorization, "application/octet-stream", "POST", false, false, nullptr, &outcome);
    finish (result, response, outcome);
}

} // namespace remote_media
