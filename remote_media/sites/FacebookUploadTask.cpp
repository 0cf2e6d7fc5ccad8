#include "remote_media/sites/FacebookUploadTask.h"

#include "remote_media/AuthInfo.h"
#include "remote_media/JsonFromOutside.h"

namespace remote_media
{

namespace facebook_upload_task
{

juce::String quoted (const juce::String& text)
{
    return juce::JSON::toString (juce::var (text));
}

/** The story's playlist object; the image only when the artwork was staged. */
juce::String playlistObject (const FacebookUploadDetails& details, const juce::String& page, const juce::String& image)
{
    juce::String text;
    text << "{\"fb\": {\"explicitly_shared\":\"true\"},"
         << "\"og\": {\"description\":" << quoted ("(" + juce::String (details.tracklist.size()) + " tracks)") << ","
         << "\"type\": \"com_zentrova_vardic:playlist\","
         << "\"url\": " << quoted (page) << ","
         << "\"title\": " << quoted (details.title);

    if (image.isNotEmpty())
        text << ",\"image\": {\"url\": " << quoted (image) << "}";

    return text << "}}";
}

} // namespace facebook_upload_task

FacebookUploadTask::FacebookUploadTask (const FacebookServiceInfos& siteInfos, AuthInfo& signInToken)
    : UploadTask (signInToken), infos (siteInfos), result (siteInfos.webHost)
{
}

const FacebookUploadResult& FacebookUploadTask::upload (const FacebookUploadDetails& details, task::Task& running)
{
    begin (running);
    send (details);
    cleanUp (details);
    return result;
}

juce::String FacebookUploadTask::stageArtwork (const juce::File& artwork)
{
    FormRequest request (juce::URL (infos.graphHost + "/v2.1/me/staging_resources"));
    request.withFile ("artwork_data", artwork, "image/png");
    auto answer = sendRequest (request, progressOf ({}), "Authorization: Bearer " + signIn.getAccessToken (true),
                               "application/x-www-form-urlencoded", "POST", true, false, nullptr);
    return parseJsonFromOutside (answer)["uri"].toString();
}

void FacebookUploadTask::send (const FacebookUploadDetails& details)
{
    auto artwork = writeArtworkFile (details, maxArtworkWidth, maxArtworkHeight);
    auto image = artwork.existsAsFile() ? stageArtwork (artwork) : juce::String();

    FormRequest request (juce::URL (infos.graphHost + "/v2.1/me/com_zentrova_vardic:mix")
                             .withParameter ("format", "json")
                             .withParameter ("method", "post")
                             .withParameter ("playlist", facebook_upload_task::playlistObject (details, infos.playlistPage, image))
                             .withParameter ("message", details.description)
                             .withParameter ("fb:explicitly_shared", "true"));
    RequestOutcome outcome = RequestOutcome::failed;
    auto response = sendRequest (request, progressOf ({}), "Authorization: Bearer " + signIn.getAccessToken (true),
                                 "application/x-www-form-urlencoded", "POST", true, false, nullptr, &outcome);
    finish (result, response, outcome);
}

} // namespace remote_media
