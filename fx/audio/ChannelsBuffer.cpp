/*
 * Carves one zeroed allocation into equally spaced channels and hands out pointers into it.
 */
#include "fx/audio/ChannelsBuffer.h"

namespace audio
{

bool ChannelsBuffer::allocate (int newChannels, int samples)
{
    release();
    newChannels = juce::jlimit (0, maxChannels, newChannels);
    if (samples > 0 && newChannels > 0)
    {
        // Rounds up to whole groups of 8: 100 samples give a stride of 104, so the second channel
        // starts at 104.
        const auto newStride = (samples + 7) / 8 * 8;
        const auto total = (std::size_t) newStride * (std::size_t) newChannels;
        data = vsp::allocateFloat (total, 32);
        if (data == nullptr)
            return false;
        vsp::zeroFloat (data, total);
        stride = newStride;
        for (int c = 0; c < newChannels; ++c)
            channels[(size_t) c] = data + (std::size_t) c * (std::size_t) stride;
    }
    // Without samples the channel count is still kept, while the channel pointers stay null.
    numChannels = newChannels;
    numSamples = juce::jmax (0, samples);
    return true;
}

void ChannelsBuffer::release() noexcept
{
    vsp::free (data);
    data = nullptr;
    channels.fill (nullptr);
    numChannels = numSamples = stride = 0;
}

void ChannelsBuffer::viewFrom (ProcessBuffer<float>& view, int startSample) const noexcept
{
    // A start at or past the end gives an empty view; 128 of 512 leaves 384 samples.
    startSample = juce::jlimit (0, numSamples, startSample);
    std::array<float*, maxChannels> offset {};
    for (int c = 0; c < numChannels; ++c)
        offset[(size_t) c] = channels[(size_t) c] + startSample;
    view.view (offset.data(), numChannels, numSamples - startSample);
}

} // namespace audio
