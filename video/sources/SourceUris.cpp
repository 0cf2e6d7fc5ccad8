/*
 * Sorts a uri by its beginning, its last letters or the kind its name has in the media table. The
 * table's answer is then corrected by what the file holds: a picture or sound file with moving
 * pictures is refused by isImageFile and isAudioOnlyFile and taken by isVideoFile. Those three may
 * have to probe the file, so they can cost far more than the plain text tests.
 */
#include "video/sources/SourceUris.h"

#include "base/core/MediaKinds.h"
#include "base/vice/TextUtilities.h"
#include "ombra/media/MediaProbe.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace video
{

namespace source_uris
{
std::string lowerCase (std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, and the bytes of UTF-8 text can be negative where char is signed.
    std::transform (text.begin(), text.end(), text.begin(), [] (unsigned char c) { return (char) std::tolower (c); });
    return text;
}

bool beginsWith (const std::string& uri, const char* beginning)
{
    // Only the uri is lowered, so beginning must be given in lower case; rfind from 0 can match at
    // the very start only.
    return lowerCase (uri).rfind (beginning, 0) == 0;
}

bool endsWithAnyOf (const std::string& uri, std::initializer_list<const char*> endings)
{
    const auto lower = lowerCase (uri);
    return std::any_of (endings.begin(), endings.end(), [&lower] (const std::string ending) {
        // The lengths are compared first, as the unsigned subtraction would wrap round for a uri
        // shorter than the ending.
        return ! ending.empty() && lower.size() >= ending.size()
               && lower.compare (lower.size() - ending.size(), ending.size(), ending) == 0;
    });
}
/** Whether FFmpeg finds moving pictures in the file, whatever its name says: an animated GIF, APNG
    or WebP, a Theora clip named as Ogg sound. A sound's cover picture does not move. */
bool holdsMovingPictures (const std::string& uri)
{
    const auto path = vice::textFromOutside (uri.data(), uri.size(), vice::InvalidUtf8::refuse);

    // juce::File expects an absolute path, so that is tested before one is built; a device uri
    // ends here, without a probe.
    if (! path.has_value() || ! juce::File::isAbsolutePath (*path) || ! juce::File (*path).existsAsFile())
        return false;

    const auto probe = media::MediaProbe::of (juce::File (*path));
    return probe.hasPicture && probe.moving;
}
} // namespace source_uris

bool isDeviceUri (const std::string& uri)      { return source_uris::beginsWith (uri, "device://"); }
bool isRemoteTrackUri (const std::string& uri) { return source_uris::beginsWith (uri, "remote-track://"); }
bool isSyphonUri (const std::string& uri)      { return source_uris::beginsWith (uri, "syphon://"); }
bool isNoiseUri (const std::string& uri)       { return source_uris::beginsWith (uri, "noise:"); }
bool isShaderFile (const std::string& uri)     { return source_uris::endsWithAnyOf (uri, { "glsl", "hlsl", ".fs" }); }

bool isImageFile (const std::string& uri)
{
    return core::MediaKinds::ofName (uri) == core::MediaKind::picture && ! source_uris::holdsMovingPictures (uri);
}

bool isAudioOnlyFile (const std::string& uri)
{
    return core::MediaKinds::ofName (uri) == core::MediaKind::sound && ! source_uris::holdsMovingPictures (uri);
}

bool isVideoFile (const std::string& uri)
{
    const auto kind = core::MediaKinds::ofName (uri);
    // A name of the video kind is accepted without a probe, even if no such file exists.
    return kind == core::MediaKind::video
        || ((kind == core::MediaKind::picture || kind == core::MediaKind::sound) && source_uris::holdsMovingPictures (uri));
}

} // namespace video
