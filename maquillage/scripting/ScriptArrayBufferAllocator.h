#pragma once

#include <v8.h>

#include <atomic>
#include <cstddef>

namespace maquillage
{

/** Backs a script isolate's ArrayBuffers (and typed arrays) from the C heap, up to a cap on the
    bytes held at once: V8 keeps these outside its own heap and its heap limit, so without a cap
    one script could hold all the memory there is. One buffer is also bounded: a typed array's
    sort, fill or reverse runs in one step, deaf to the script time limit (7 s to sort 256 MB of
    numbers). A refused allocation becomes a RangeError in the script. Compiled without RTTI, as
    libnode is. Any thread. */
class ScriptArrayBufferAllocator : public v8::ArrayBuffer::Allocator
{
public:
    ScriptArrayBufferAllocator (std::size_t capBytes, std::size_t largestBufferBytes)
        : cap (capBytes), largest (largestBufferBytes)
    {
    }

    void* Allocate (std::size_t length) override;
    void* AllocateUninitialized (std::size_t length) override;
    void Free (void* data, std::size_t length) override;

    std::size_t getBytesHeld() const noexcept { return held.load(); }

private:
    /** Counts the bytes in when they fit under the cap. */
    bool reserve (std::size_t length);

    const std::size_t cap;
    const std::size_t largest;
    std::atomic<std::size_t> held { 0 };
};

} // namespace maquillage
