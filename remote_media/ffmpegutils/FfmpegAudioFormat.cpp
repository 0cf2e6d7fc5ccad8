/*
 * Builds a reader whose constructor does all the opening and analysing, then keeps it only if that
 * gave a usable sample rate.
 */
#include "remote_media/ffmpegutils/FfmpegAudioFormat.h"

#include "remote_media/ffmpegutils/FfmpegAudioFormatReader.h"

namespace ffmpegutils
{

FfmpegAudioFormat::FfmpegAudioFormat()
    : ombra::ReadOnlyAudioFormat (FfmpegAudioFormatReader::formatName,
                                  juce::StringArray (".mp3", ".avi", ".mpg", ".mpeg", ".mp4", ".m4v", ".mkv", ".vob",
                                                     ".flv", ".divx", ".mov", ".webm", ".wmv", ".cdg", ".gif", ".aac",
                                                     ".wma", ".m4a", ".m2v", ".ac3", ".mp1", ".mp2"),
                                  { 16, 24, 32 })
{
}

juce::AudioFormatReader* FfmpegAudioFormat::createReaderFor (juce::InputStream* stream, bool deleteStreamIfOpeningFails)
{
    if (stream == nullptr)
        return nullptr;

    auto reader = std::make_unique<FfmpegAudioFormatReader> (stream);

    if (reader->isOpen() && reader->sampleRate > 0)
        return reader.release();

    // The base reader's destructor deletes input, so clearing it leaves the stream with the caller
    // when the unique_ptr destroys the failed reader on return. Otherwise the stream goes with the
    // reader.
    if (! deleteStreamIfOpeningFails)
        reader->input = nullptr;

    return nullptr;
}

} // namespace ffmpegutils
