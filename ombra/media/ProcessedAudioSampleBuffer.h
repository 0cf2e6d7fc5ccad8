#pragma once

#include "ombra/media/AudioBuffer.h"

namespace ombra
{

/** Float planar samples, always in the buffer's own memory. */
class ProcessedAudioSampleBuffer : public AudioBuffer<float>
{
public:
    ProcessedAudioSampleBuffer (std::uint64_t channels, std::uint64_t samples);

    /** Reads straight into channels 0 and 1; integer data is scaled by 2^-31. */
    bool fillFromReader (juce::AudioFormatReader& reader, const FillRequest& request) override;
    void copyToBuffer (juce::AudioBuffer<float>& destination, const CopyRequest& request) const override;
};

} // namespace ombra
