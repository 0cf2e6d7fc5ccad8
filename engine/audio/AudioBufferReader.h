#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace marlowfen_engine
{

/** Presents an audio buffer held in memory as a reader of 32-bit float samples, so recorded audio plays
    and is written through the same reader-based paths as a file. The buffer is not owned: its owner keeps
    it alive, unchanged in size, as long as the reader. */
class AudioBufferReader : public juce::AudioFormatReader
{
public:
    AudioBufferReader (const juce::AudioBuffer<float>& buffer, double sampleRate);

    /** Any thread. Past the buffer's end and for channels it lacks, zeros; false when the request
        passes the end or asks for more channels than the buffer has. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

private:
    const juce::AudioBuffer<float>& buffer;
};

} // namespace marlowfen_engine
