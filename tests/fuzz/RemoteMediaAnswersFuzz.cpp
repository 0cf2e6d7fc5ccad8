// The upload sites' answers, redirects and stored sign-in states come from outside: any bytes
// either give values whose texts are valid, or nothing; none of them reaches JUCE's own decoding.
#include "base/vice/TextUtilities.h"
#include "remote_media/JsonFromOutside.h"
#include "remote_media/OutsideQuery.h"
#include "remote_media/sites/DailymotionUploadResult.h"
#include "remote_media/sites/FacebookUploadResult.h"
#include "remote_media/sites/MixcloudUploadResult.h"
#include "remote_media/sites/SoundcloudTracks.h"
#include "remote_media/sites/SoundcloudUploadResult.h"
#include "remote_media/sites/YoutubeUploadResult.h"

#include <cstdint>

namespace
{
void checkText (const juce::String& text)
{
    const auto bytes = text.toStdString();

    if (! vice::isStrictlyValidUtf8 (bytes.data(), bytes.size()))
        __builtin_trap();
}
/** A site's final answer read into its result: every text it keeps is valid. */
void checkResult (remote_media::UploadResult&& result, const juce::String& answer)
{
    result.parse (answer);
    checkText (result.message + result.code + result.mediaId + result.thumbnailUrl);

    for (auto& key : result.links.getAllKeys())
        checkText (key + result.links.getValue (key, {}));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto text = vice::textFromOutside ((const char*) data, size, vice::InvalidUtf8::replace).value_or (juce::String());

    const auto json = remote_media::parseJsonFromOutside (text);
    checkText (juce::JSON::toString (json, true));

    if (auto query = remote_media::parseQueryFromOutside (text))
        for (auto& key : query->getAllKeys())
            checkText (key + query->getValue (key, {}));

    checkResult (remote_media::SoundcloudUploadResult(), text);
    checkResult (remote_media::MixcloudUploadResult ("https://web"), text);
    checkResult (remote_media::YoutubeUploadResult ("https://web"), text);
    checkResult (remote_media::DailymotionUploadResult(), text);
    checkResult (remote_media::FacebookUploadResult ("https://web"), text);

    (void) remote_media::soundcloud_tracks::readCreatedAt (text);
    (void) remote_media::soundcloud_tracks::searchTermOf (text);
    return 0;
}
