/*
 * Keeps the free places as a linked stack in two arrays, using numbers instead of pointers:
 * freeTop names the top place and below names the one under each. make pops a place and copies a
 * message into it; dispose destroys the message and pushes the place back through giveBack.
 */
#include "video/core/MessagePool.h"

#include <algorithm>
#include <new>

namespace video
{

MessagePool::MessagePool (int size)
    : capacity (std::max (1, size)), places (new Place[(size_t) capacity]()), // zeroed: every page touched now
      below (new std::atomic<std::uint32_t>[(size_t) capacity])
{
    // Pushed from the highest down, so with capacity 3 place 1 ends on top, then 2, then 3, whose
    // below is none.
    for (auto number = (std::uint32_t) capacity; number > 0; --number)
        giveBack (number);
}

MessagePool::~MessagePool() = default; // every message was disposed of by its queue

bool MessagePool::holds (const ControlMessage* message) const noexcept
{
    const auto* bytes = reinterpret_cast<const std::byte*> (message);
    return bytes >= places[0].bytes && bytes < places[(size_t) capacity - 1].bytes + sizeof (Place);
}

ControlMessage* MessagePool::make (const ControlMessage& message) noexcept
{
    auto seen = freeTop.load (std::memory_order_acquire);
    for (;;)
    {
        const auto number = (std::uint32_t) seen;
        if (number == none)
            return nullptr;
        // The below value may be stale if another thread took this place meanwhile; the raised
        // count then makes the exchange fail and the loop retries.
        const auto next = top ((seen >> 32) + 1, below[number - 1].load (std::memory_order_relaxed));
        if (freeTop.compare_exchange_weak (seen, next, std::memory_order_acquire, std::memory_order_acquire))
            return new (places[number - 1].bytes) ControlMessage (message);
    }
}

void MessagePool::dispose (ControlMessage* message) noexcept
{
    message->~ControlMessage();
    // A message one sizeof (Place) past the start gives 1 + 1, place number 2.
    const auto offset = reinterpret_cast<std::byte*> (message) - places[0].bytes;
    giveBack ((std::uint32_t) (offset / (std::ptrdiff_t) sizeof (Place)) + 1);
}

void MessagePool::giveBack (std::uint32_t number) noexcept
{
    auto seen = freeTop.load (std::memory_order_relaxed);
    for (;;)
    {
        below[number - 1].store ((std::uint32_t) seen, std::memory_order_relaxed);
        // Release pairs with the acquire in make, so the next taker sees the old message's
        // destruction finished and the link stored above.
        if (freeTop.compare_exchange_weak (seen, top ((seen >> 32) + 1, number), std::memory_order_release,
                                           std::memory_order_relaxed))
            return;
    }
}

} // namespace video
