/*
 * Hands the base format its AAC name, file extensions, sample rates and bit-rate labels, and adds
 * no behaviour of its own.
 */
#include "ombra/rec/AACWriterUMCAudioFormat.h"

#include "ombra/rec/UMCWriter.h"

namespace media
{

AACWriterUMCAudioFormat::AACWriterUMCAudioFormat()
    : UMCWriterAudioFormat (UMCWriter::aacName, { ".m4a", ".aac" }, { 22050, 32000, 44100, 48000, 88200, 96000 }, { 24 },
                            { "64 kbps", "96 kbps", "128 kbps", "160 kbps", "192 kbps", "224 kbps", "256 kbps", "320 kbps" })
{
}

} // namespace media
