/*
 * Makes a picture file pass for audio by answering each request for a reader with a short silent
 * one. The picture's data is never looked at: createReaderFor drops the stream and asks
 * createImageReader for a fixed length.
 */
#include "ombra/media/ImageAudioFormat.h"

#include "base/core/MediaKinds.h"
#include "ombra/media/SilentAudioReader.h"

namespace ombra
{

namespace image_audio_format
{
const char* const name = "Image Audio format";

// Carries only the properties the silent reader is built from; it has no samples, so a read fails.
struct Description : juce::AudioFormatReader
{
    explicit Description (juce::int64 length) : juce::AudioFormatReader (nullptr, name)
    {
        lengthInSamples = length;
        sampleRate = 44100;
        bitsPerSample = 16;
        numChannels = 2;
    }

    bool readSamples (int* const*, int, int, juce::int64, int) override { return false; }
};
/** The program's picture extensions, with their dots as the toolkit's formats hold them. */
juce::StringArray extensions()
{
    auto list = core::MediaKinds::extensionsOf (core::MediaKind::picture);

    for (auto& extension : list)
        extension = "." + extension;

    return list;
}
} // namespace image_audio_format

ImageAudioFormat::ImageAudioFormat()
    : ReadOnlyAudioFormat (image_audio_format::name, image_audio_format::extensions(), { 16, 24, 32 })
{
}

juce::AudioFormatReader* ImageAudioFormat::createReaderFor (juce::InputStream* stream, bool)
{
    // The stream is deleted whatever the flag says, since the reader returned does not use it.
    delete stream;
    return createImageReader (0.03);
}

juce::AudioFormatReader* ImageAudioFormat::createImageReader (double seconds)
{
    // The rate must match the one in Description, or the length in seconds comes out wrong. For
    // 0.03 seconds this gives 0.03 * 44100 = 1323 samples.
    const auto length = (juce::int64) juce::roundToInt (seconds * 44100.0);
    const image_audio_format::Description description (length);
    return new SilentAudioReader (description, 0, length, image_audio_format::name);
}

} // namespace ombra
