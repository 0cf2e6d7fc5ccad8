/*
 * Zeroes a buffer's samples in place, one channel after another; with no channels the loop does
 * nothing and the result is still true.
 */
#pragma once

#include "fx/audio/BufferProcessor.h"
#include "fx/audio/ChannelsBuffer.h"

namespace audio
{

/** Silences every channel of a buffer. */
class ClearBufferProcessor final : public BufferProcessor<ChannelsBuffer>
{
public:
    bool processBuffer (ChannelsBuffer& buffer) override
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            vsp::zeroFloat (buffer.getChannel (c), (std::size_t) buffer.getNumSamples());
        return true;
    }
};

} // namespace audio
