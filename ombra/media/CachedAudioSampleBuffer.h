#pragma once

#include "ombra/media/AudioBuffer.h"

namespace ombra
{

/** 16-bit planar samples: the cache of readers that play from memory. */
class CachedAudioSampleBuffer : public AudioBuffer<short>
{
public:
    CachedAudioSampleBuffer (std::uint64_t channels, std::uint64_t samples, int poolFlag);

    bool fillFromReader (juce::AudioFormatReader& reader, const FillRequest& request) override;
    void copyToBuffer (juce::AudioBuffer<float>& destination, const CopyRequest& request) const override;

    /** Converts channel 0 (and 1 when the source has two) with clipping. */
    void fillFromBuffer (const juce::AudioBuffer<float>& source, std::uint64_t destinationStart, int count,
                         int sourceStart);
    struct ServedRead
    {
        int zerosBefore = 0; // destination samples before sample 0, written as zeros
        int copied = 0;      // samples copied after them
    };

    /** Any thread. Copies the part of a float read that lies in the first `available` samples, zeroing
        what lies before sample 0; the rest of the request is left to the caller. */
    ServedRead readInto (int* const* destChannels, int numDestChannels, int offset, std::int64_t start, int count,
                         std::int64_t available) const;

    void fillFromSource (juce::PositionableAudioSource& source, std::uint64_t destinationStart, int count,
                         std::int64_t sourcePosition);
};

} // namespace ombra
