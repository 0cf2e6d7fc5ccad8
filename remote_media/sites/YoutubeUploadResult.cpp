/*
 * Reads the JSON answer to a new video into its id, watch link and thumbnail.
 */
#include "remote_media/sites/YoutubeUploadResult.h"

#include "remote_media/JsonFromOutside.h"

namespace remote_media
{

void YoutubeUploadResult::parse (const juce::String& response)
{
    auto answer = parseJsonFromOutside (response);

    if (takeError (answer, "code"))
        return;

    mediaId = answer["id"].toString();

    // The watch link is made from the id, so an answer without one is a failure and sets no link.
    if (mediaId.isEmpty())
    {
        failUnread();
        return;
    }

    failed = false;
    links.set ("Watch", webBase + "/watch?v=" + juce::URL::addEscapeChars (mediaId, true));
    thumbnailUrl = answer["snippet"]["thumbnails"]["default"]["url"].toString();
}

} // namespace remote_media
