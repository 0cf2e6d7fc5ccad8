/*
 * Reads the JSON answer to a new track into the links, artwork and id.
 */
#include "remote_media/sites/SoundcloudUploadResult.h"

#include "remote_media/JsonFromOutside.h"

namespace remote_media
{

void SoundcloudUploadResult::parse (const juce::String& response)
{
    auto answer = parseJsonFromOutside (response);

    if (takeError (answer, "code"))
        return;

    failed = false;
    links.set ("View", answer["permalink_url"].toString());
    thumbnailUrl = answer["artwork_url"].toString();
    trackId = answer["id"].toString();

    // An answer without a page address counts as unread, even when it has an id.
    if (answer["permalink_url"].toString().isEmpty())
        failUnread();
}

} // namespace remote_media
