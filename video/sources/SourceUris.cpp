#include "video/sources/SourceUris.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace video
{

namespace source_uris
{
std::string lowerCase (std::string text)
{
    std::transform (text.begin(), text.end(), text.begin(), [] (unsigned char c) { return (char) std::tolower (c); });
    return text;
}

bool beginsWith (const std::string& uri, const char* beginning)
{
    return lowerCase (uri).rfind (beginning, 0) == 0;
}

bool endsWithAnyOf (const std::string& uri, std::initializer_list<const char*> endings)
{
    const auto lower = lowerCase (uri);
    return std::any_of (endings.begin(), endings.end(), [&lower] (const std::string ending) {
        return ! ending.empty() && lower.size() >= ending.size()
               && lower.compare (lower.size() - ending.size(), ending.size(), ending) == 0;
    });
}
} // namespace source_uris

bool isDeviceUri (const std::string& uri)      { return source_uris::beginsWith (uri, "device://"); }
bool isRemoteTrackUri (const std::string& uri) { return source_uris::beginsWith (uri, "remote-track://"); }
bool isSyphonUri (const std::string& uri)      { return source_uris::beginsWith (uri, "syphon://"); }
bool isNoiseUri (const std::string& uri)       { return source_uris::beginsWith (uri, "noise:"); }
bool isShaderFile (const std::string& uri)     { return source_uris::endsWithAnyOf (uri, { "glsl", "hlsl" }); }

bool isImageFile (const std::string& uri)
{
    return source_uris::endsWithAnyOf (uri, { "jpg", "jpeg", "png", "gif", "bmp" });
}

bool isAudioOnlyFile (const std::string& uri)
{
    return source_uris::endsWithAnyOf (uri, { "mp3", "m4a", "aac", "wav", "aif", "aiff", "ogg", "flac", "wma" });
}

bool isVideoFile (const std::string& uri)
{
    return source_uris::endsWithAnyOf (uri, { "avi", "mpg", "mpeg", "vob", "mp2", "mp4", "m2v", "m4v", "mkv", "flv",
                                              "divx", "mov", "webm", "wmv", "cdg", "gif" });
}

} // namespace video
