// Opens arbitrary bytes, held in memory, as an MP3 file and as a media container, and reads them through,
// and looks at them as the import and the pads do before choosing a reader: a failure must be an error
// text, never a crash.
#include "ombra/media/MediaProbe.h"
#include "ombra/media/Mpg123MP3Reader.h"
#include "ombra/media/SeekableUMCReader.h"

#include <cstdlib>

namespace media_readers_fuzz
{

void readThrough (juce::AudioFormat& format, const uint8_t* data, size_t size)
{
    auto* stream = new juce::MemoryInputStream (data, size, false);
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream, true));

    if (reader == nullptr)
        return;

    juce::AudioBuffer<float> buffer ((int) reader->numChannels, 2048);
    const auto length = std::min<juce::int64> (reader->lengthInSamples, 1 << 20);

    // Forward reads, then one jump back, as playback and a seek do.
    for (juce::int64 p = 0; p < length; p += 2048)
        reader->read (&buffer, 0, 2048, p, true, true);

    reader->read (&buffer, 0, 2048, length / 2, true, true);
}

} // namespace media_readers_fuzz

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    ombra::MP3AudioFormatMPG123 mp3;
    media::SeekableUMCAudioFormat container;
    media_readers_fuzz::readThrough (mp3, data, size);
    media_readers_fuzz::readThrough (container, data, size);
    media::MediaProbe::of (std::make_unique<juce::MemoryInputStream> (data, size, false));
    return 0;
}
