#pragma once

#include "base/core/MediaKinds.h"
#include "ombra/media/SeekableUMCReader.h"

namespace marlowfen_engine
{

/** The sound of video files and of the sound files no reader of their own format takes, decoded
    by the program's FFmpeg container reader. */
class VideoSoundFormat : public media::SeekableUMCAudioFormat
{
public:
    bool canHandleFile (const juce::File& file) override
    {
        return core::MediaKinds::isDecodedByFfmpeg (file);
    }
};

} // namespace marlowfen_engine
