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
    void fillFromSource (juce::PositionableAudioSource& source, std::uint64_t destinationStart, int count,
                         std::int64_t sourcePosition);
};

} // namespace ombra
