#pragma once

#include <string>

/** What a pad's media uri names, by its beginning or by the letters it ends with (no dot needed,
    letter case ignored). Any thread. */
namespace video
{

bool isDeviceUri (const std::string& uri);
bool isRemoteTrackUri (const std::string& uri);
bool isSyphonUri (const std::string& uri);
bool isNoiseUri (const std::string& uri);
bool isShaderFile (const std::string& uri);
bool isImageFile (const std::string& uri);
bool isAudioOnlyFile (const std::string& uri);
/** gif counts as a video file (and as an image): the factory tries video files first. */
bool isVideoFile (const std::string& uri);

} // namespace video
