#pragma once

#include "ombra/rec/UMCWriterAudioFormat.h"

namespace media
{

/** MPEG-1 Layer III frames as a plain MPEG audio stream (".mp3"). */
class MP3WriterUMCAudioFormat : public UMCWriterAudioFormat
{
public:
    MP3WriterUMCAudioFormat();
};

} // namespace media
