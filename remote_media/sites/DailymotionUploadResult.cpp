#include "remote_media/sites/DailymotionUploadResult.h"

#include "remote_media/JsonFromOutside.h"

namespace remote_media
{

void DailymotionUploadResult::parse (const juce::String& response)
{
    auto answer = parseJsonFromOutside (response);

    if (takeError (answer, "code"))
        return;

    if (answer["id"].toString().isEmpty())
    {
        failUnread();
        return;
    }

    failed = false;
    links.set ("View", answer["url"].toString());
    thumbnailUrl = answer["thumbnail_url"].toString();
}

} // namespace remote_media
