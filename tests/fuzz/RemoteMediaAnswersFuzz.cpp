// The upload sites' answers, redirects and stored sign-in states come from outside: any bytes
// either give values whose texts are valid, or nothing; none of them reaches JUCE's own decoding.
#include "base/vice/TextUtilities.h"
#include "remote_media/JsonFromOutside.h"
#include "remote_media/OutsideQuery.h"
#include "remote_media/RedirectAddress.h"
#include "remote_media/sites/SoundcloudTracks.h"

#include <cstdint>

namespace
{
void checkText (const juce::String& text)
{
    const auto bytes = text.toStdString();

    if (! vice::isStrictlyValidUtf8 (bytes.data(), bytes.size()))
        __builtin_trap();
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

    if (auto address = remote_media::RedirectAddress::parse (text))
        checkText (address->authority + address->path);

    (void) remote_media::soundcloud_tracks::readCreatedAt (text);
    (void) remote_media::soundcloud_tracks::searchTermOf (text);
    return 0;
}
