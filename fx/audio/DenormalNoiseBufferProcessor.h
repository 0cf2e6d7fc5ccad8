#pragma once

#include "fx/audio/BufferProcessor.h"
#include "fx/audio/ChannelsBuffer.h"

namespace audio
{

/** Lifts near-silent samples out of the denormal range (vsp::addDenormalNoise) in count samples
    of every channel (the buffer's sample count when count is -1, fixed at first use). */
class DenormalNoiseBufferProcessor final : public BufferProcessor<ChannelsBuffer>
{
public:
    explicit DenormalNoiseBufferProcessor (int samples = -1) : count (samples) {}

    bool processBuffer (ChannelsBuffer& buffer) override
    {
        if (count < 0)
            count = buffer.getNumSamples();
        const auto n = (std::size_t) juce::jmin (count, buffer.getNumSamples());
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            vsp::addDenormalNoise (buffer.getChannel (c), 1, n);
        return true;
    }

private:
    int count;
};

} // namespace audio
