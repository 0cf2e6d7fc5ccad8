/*
 * Supplies silence in place of real audio: the samples and levels handed out are zero, while the
 * format fields are either fixed or copied from another reader. The return value of a read tells
 * whether the request touched the stood-in length.
 */
#include "ombra/media/SilentAudioReader.h"

namespace ombra
{

SilentAudioReader::SilentAudioReader (int durationMs) : juce::AudioFormatReader (nullptr, "SilentAudioReader")
{
    ++liveInstances;
    sampleRate = 44100;
    bitsPerSample = 16;
    numChannels = 2;
    usesFloatingPointData = false;
    readBlockHint = 1;
    // Widened before multiplying, since a plain int product would overflow beyond about 48
    // seconds. 1500 ms gives 66150 samples.
    lengthInSamples = (juce::int64) durationMs * 44100 / 1000;
    referenceLength = lengthInSamples;
}

SilentAudioReader::SilentAudioReader (const juce::AudioFormatReader& stoodIn, juce::int64 offset, juce::int64 length,
                                      const juce::String& name)
    : juce::AudioFormatReader (nullptr, name.isEmpty() ? juce::String ("SilentAudioReader") : name),
      startOffset (offset), referenceLength (stoodIn.lengthInSamples)
{
    ++liveInstances;
    sampleRate = stoodIn.sampleRate;
    bitsPerSample = stoodIn.bitsPerSample;
    numChannels = stoodIn.numChannels;
    usesFloatingPointData = stoodIn.usesFloatingPointData;
    readBlockHint = ReaderProperties::readBlockHintOf (&stoodIn);
    // May differ from referenceLength, which stays the stood-in reader's own length and decides
    // what readSamples returns.
    lengthInSamples = length;
}

SilentAudioReader::~SilentAudioReader()
{
    --liveInstances;
}

bool SilentAudioReader::readSamples (int* const* destChannels, int numDestChannels, int offset, juce::int64 start,
                                     int count)
{
    for (int c = 0; c < numDestChannels; ++c)
        if (destChannels[c] != nullptr)
            std::fill_n (destChannels[c] + offset, count, 0);

    // With a reference length of 1000, a read of 200 from 900 overlaps by 100 and returns false;
    // one from 1000 overlaps by nothing and returns true.
    return std::min<juce::int64> (count, referenceLength - start) <= 0;
}

void SilentAudioReader::readMaxLevels (juce::int64, juce::int64, juce::Range<float>* results, int numChannelsToRead)
{
    for (int c = 0; c < numChannelsToRead; ++c)
        results[c] = {};
}

} // namespace ombra
