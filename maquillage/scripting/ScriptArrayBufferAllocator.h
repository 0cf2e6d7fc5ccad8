#pragma once

#include <v8.h>

#include <atomic>
#include <cstddef>

namespace maquillage
{

/** Backs a script isolate's ArrayBuffers (and typed arrays) from the C heap, up to a cap on the
    bytes held at once: V8 keeps these outside its own heap and its heap limit, so without a cap
    one script could hold all the memory there is. A refused allocation becomes a RangeError in
    the script. Compiled without RTTI, as libnode is. Any thread. */
class ScriptArrayBufferAllocator : public v8::ArrayBuffer::Allocator
{
public:
    explicit ScriptArrayBufferAllocator (std::size_t capBytes) : cap (capBytes) {}

    void* Allocate (std::size_t length) override;
    void* AllocateUninitialized (std::size_t length) override;
    void Free (void* data, std::size_t length) override;

    std::size_t getBytesHeld() const noexcept { return held.load(); }

private:
    /** Counts the bytes in when they fit under the cap. */
    bool reserve (std::size_t length);

    const std::size_t cap;
    std::atomic<std::size_t> held { 0 };
};

} // namespace maquillage
