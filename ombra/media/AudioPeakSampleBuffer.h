#pragma once

#include "ombra/media/AudioBuffer.h"

namespace ombra
{

/** 8-bit planar samples, always in the buffer's own memory. Readers cannot fill it and it copies
    nothing out: its owner writes and reads its channels directly. */
class AudioPeakSampleBuffer : public AudioBuffer<unsigned char>
{
public:
    AudioPeakSampleBuffer (std::uint64_t channels, std::uint64_t samples) : AudioBuffer (channels, samples, ownMemory) {}

    bool fillFromReader (juce::AudioFormatReader&, const FillRequest&) override { return false; }
    void copyToBuffer (juce::AudioBuffer<float>&, const CopyRequest&) const override {}
};

} // namespace ombra
