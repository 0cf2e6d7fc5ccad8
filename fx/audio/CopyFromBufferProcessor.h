#pragma once

#include "fx/audio/BufferProcessor.h"
#include "fx/audio/ProcessBuffer.h"
#include "fx/vsp/Vsp.h"

namespace audio
{

/** Copies count samples of each of the target's channels from the same channel of a source view
    (the target's sample count when count is -1, fixed at first use). Channels the source lacks
    are left alone; never more samples than either view holds. */
class CopyFromBufferProcessor final : public BufferProcessor<ProcessBuffer<float>>
{
public:
    explicit CopyFromBufferProcessor (const ProcessBuffer<float>& sourceView, int samples = -1) : source (sourceView), count (samples) {}

    bool processBuffer (ProcessBuffer<float>& target) override
    {
        if (count < 0)
            count = target.getNumSamples();
        const auto n = juce::jmin (count, target.getNumSamples(), source.getNumSamples());
        const auto channels = juce::jmin (target.getNumChannels(), source.getNumChannels());
        for (int c = 0; c < channels; ++c)
            vsp::copyFloat (target.getChannel (c), source.getChannel (c), (std::size_t) juce::jmax (0, n));
        return true;
    }

private:
    const ProcessBuffer<float>& source;
    int count;
};

} // namespace audio
