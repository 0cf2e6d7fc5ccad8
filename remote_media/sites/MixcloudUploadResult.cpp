/*
 * Reads Mixcloud's JSON answer into an error or the links to the new mix.
 */
#include "remote_media/sites/MixcloudUploadResult.h"

#include "remote_media/JsonFromOutside.h"

namespace remote_media
{

void MixcloudUploadResult::parse (const juce::String& response)
{
    auto answer = parseJsonFromOutside (response);

    if (takeError (answer, "type"))
        return;

    auto result = answer["result"];

    if (! (result["success"].isBool() && (bool) result["success"]))
    {
        failUnread();
        return;
    }

    failed = false;
    auto key = result["key"].toString();
    // The key has to bring its own slashes: "/user/mix/" gives "/user/mix/edit" after the web
    // host.
    links.set ("View", webBase + key);
    links.set ("Edit", webBase + key + "edit");
}

} // namespace remote_media
