/*
 * Hands the base format its MP3 name, extension, sample rates and single bit-rate label.
 */
#include "ombra/rec/MP3WriterUMCAudioFormat.h"

#include "ombra/rec/UMCWriter.h"

namespace media
{

MP3WriterUMCAudioFormat::MP3WriterUMCAudioFormat()
    : UMCWriterAudioFormat (UMCWriter::mp3Name, { ".mp3" }, { 22050, 32000, 44100, 48000 }, { 16 },
                            { "128 kbps" })
{
}

} // namespace media
