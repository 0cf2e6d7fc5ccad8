#pragma once

#include <string>

/** What a pad's media uri names: by its beginning, by the letters it ends with (shaders), or by
    its extension in the program's table of media kinds (letter case ignored); a picture file
    whose frames move is a video. Any thread. */
namespace video
{

bool isDeviceUri (const std::string& uri);
bool isRemoteTrackUri (const std::string& uri);
bool isSyphonUri (const std::string& uri);
bool isNoiseUri (const std::string& uri);
bool isShaderFile (const std::string& uri);
bool isImageFile (const std::string& uri);
bool isAudioOnlyFile (const std::string& uri);
/** Video files, and picture or sound files in which FFmpeg finds moving pictures (an animated GIF,
    APNG or WebP; Theora named .ogg). */
bool isVideoFile (const std::string& uri);

} // namespace video
