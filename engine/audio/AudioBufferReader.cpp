/*
 * Answers read requests from the referenced buffer and pads the rest with zeros, so each non-null
 * destination channel gets all count samples even when the call returns false.
 */
#include "engine/audio/AudioBufferReader.h"

namespace marlowfen_engine
{

AudioBufferReader::AudioBufferReader (const juce::AudioBuffer<float>& source, double rate)
    : juce::AudioFormatReader (nullptr, "AudioBufferReader"), buffer (source)
{
    sampleRate = rate;
    bitsPerSample = 32;
    numChannels = (unsigned int) source.getNumChannels();
    // Tells callers that the int pointers passed to readSamples really address floats, which the
    // cast there relies on.
    usesFloatingPointData = true;
    lengthInSamples = source.getNumSamples();
}

bool AudioBufferReader::readSamples (int* const* destChannels, int numDestChannels, int offset,
                                     juce::int64 start, int count)
{
    // With 1000 samples held, start 900 and count 256 give false, yet 100 samples are copied and
    // 156 zeroed.
    const bool result = start >= 0 && start + count <= lengthInSamples && numDestChannels <= (int) numChannels;
    // Before the start there is nothing to copy: the request is answered with zeros.
    const auto available = start < 0 ? 0 : (int) juce::jlimit<juce::int64> (0, count, lengthInSamples - start);

    for (int i = 0; i < numDestChannels; ++i)
    {
        auto* dest = reinterpret_cast<float*> (destChannels[i]);

        if (dest == nullptr)
            continue;

        const int copied = i < (int) numChannels ? available : 0;

        if (copied > 0)
            juce::FloatVectorOperations::copy (dest + offset, buffer.getReadPointer (i, (int) start), copied);

        if (count > copied)
            juce::FloatVectorOperations::clear (dest + offset + copied, count - copied);
    }

    return result;
}

} // namespace marlowfen_engine
