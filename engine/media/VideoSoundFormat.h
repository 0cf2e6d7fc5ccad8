#pragma once

#include "ombra/media/SeekableUMCReader.h"

namespace marlowfen_engine
{

/** The sound of video and other media files, decoded by the program's FFmpeg container reader. */
class VideoSoundFormat : public media::SeekableUMCAudioFormat
{
public:
    bool canHandleFile (const juce::File& file) override
    {
        return file.hasFileExtension ("mp4;m4v;mov;mkv;webm;avi;mpg;mpeg;flv;ogv;3gp;wmv");
    }
};

} // namespace marlowfen_engine
