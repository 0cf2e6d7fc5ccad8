#pragma once

#include "ombra/rec/UMCWriterAudioFormat.h"

namespace media
{

/** AAC in an MPEG-4 file (".m4a"). */
class AACWriterUMCAudioFormat : public UMCWriterAudioFormat
{
public:
    AACWriterUMCAudioFormat();
};

} // namespace media
