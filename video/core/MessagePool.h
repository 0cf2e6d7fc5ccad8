#pragma once

#include "video/core/ControlMessage.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace video
{

/** Room for commands waiting in the render queue, made (and touched) once, so that a post copies
    its command into memory of its own without the heap: the allocator's arena is shared with the
    render thread, which frees every command it ran, so a post used to wait for that thread's
    frees behind the arena's lock, or for a fault on fresh memory while a compile maps its own.

    Taking and giving back are a compare-and-swap on a stack of free places whose top carries a
    count of changes, so a place taken and given back meanwhile cannot be mistaken for the one
    seen. A command in its place is a whole ControlMessage (made by copying, ended by its
    destructor), so its arguments are released where it is given back: on the render thread.

    Any thread takes and gives back. When every place is taken, make answers null and the caller
    uses the heap. */
class MessagePool
{
public:
    explicit MessagePool (int capacity);
    ~MessagePool();

    /** A copy of the message in a free place; null when none is free. */
    ControlMessage* make (const ControlMessage& message) noexcept;

    /** Ends a message make returned and frees its place. */
    void dispose (ControlMessage* message) noexcept;

    bool holds (const ControlMessage* message) const noexcept;

private:
    struct alignas (ControlMessage) Place
    {
        std::byte bytes[sizeof (ControlMessage)];
    };

    static constexpr std::uint32_t none = 0; // place numbers in the stack count from 1
    static std::uint64_t top (std::uint64_t changes, std::uint32_t number) noexcept { return changes << 32 | number; }

    void giveBack (std::uint32_t number) noexcept;

    const int capacity;
    const std::unique_ptr<Place[]> places;
    const std::unique_ptr<std::atomic<std::uint32_t>[]> below; // per place: the free place under it
    std::atomic<std::uint64_t> freeTop { 0 };                    // changes (high half), place number

    JUCE_DECLARE_NON_COPYABLE (MessagePool)
};

} // namespace video
