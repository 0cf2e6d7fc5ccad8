#pragma once

#include "fx/audio/ProcessBuffer.h"
#include "fx/vsp/Vsp.h"

#include <array>

namespace audio
{

/** Multichannel sample storage of up to 32 channels in one 32-byte-aligned block; each channel's
    stride is the smallest multiple of 8 samples that holds it, so vector primitives run on whole
    registers. Allocated by the owner's prepare, released by its release. */
class ChannelsBuffer
{
public:
    static constexpr int maxChannels = ProcessBuffer<float>::maxChannels;

    ChannelsBuffer() = default;
    ~ChannelsBuffer() { release(); }
    ChannelsBuffer (const ChannelsBuffer&) = delete;
    ChannelsBuffer& operator= (const ChannelsBuffer&) = delete;

    /** Releases, then allocates channels × samples zeroed samples (no block for samples <= 0).
        False, with the buffer empty, when the block cannot be had. Not on the audio thread. */
    bool allocate (int channels, int samples);
    void release() noexcept;

    int getNumChannels() const noexcept { return numChannels; }
    int getNumSamples() const noexcept { return numSamples; }
    int getStride() const noexcept { return stride; }
    float* getChannel (int channel) const noexcept { return channels[(size_t) channel]; }
    float* const* getChannels() const noexcept { return channels.data(); }
    float* getSamplePointer (int channel, int sample) const noexcept { return channels[(size_t) channel] + sample; }
    float getSample (int channel, int sample) const noexcept { return channels[(size_t) channel][sample]; }

    /** Views channels from startSample on (up to the view's channel count). */
    void viewFrom (ProcessBuffer<float>& view, int startSample = 0) const noexcept;

private:
    std::array<float*, maxChannels> channels {};
    float* data = nullptr;
    int numChannels = 0, numSamples = 0, stride = 0;
};

} // namespace audio
