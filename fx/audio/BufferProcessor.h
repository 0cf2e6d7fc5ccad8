#pragma once

namespace audio
{

/** A small operation on a whole buffer, handed to code that walks buffers. Audio thread. */
template <typename Buffer>
class BufferProcessor
{
public:
    virtual ~BufferProcessor() = default;
    virtual bool processBuffer (Buffer& buffer) = 0;
};

} // namespace audio
