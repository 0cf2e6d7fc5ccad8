// Opens arbitrary bytes, held in memory, through the FFmpeg audio format, and reads them through
// forwards and with jumps back and before the start: a damaged file gives no reader or silence,
// never a crash.
#include "remote_media/ffmpegutils/FfmpegAudioFormat.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    ffmpegutils::FfmpegAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::MemoryInputStream (data, size, false), true));

    if (reader == nullptr)
        return 0;

    juce::AudioBuffer<float> buffer ((int) reader->numChannels, 2048);
    const auto length = std::min<juce::int64> (reader->lengthInSamples, 1 << 20);

    for (juce::int64 p = 0; p < length; p += 2048)
        reader->read (&buffer, 0, 2048, p, true, true);

    reader->read (&buffer, 0, 2048, length / 2, true, true);
    reader->read (&buffer, 0, 2048, -1000, true, true);
    return 0;
}
