/*
 * Hands out C heap memory for script buffers while counting the bytes held in one atomic total.
 * Both allocating methods reserve the length first and give it back if the heap refuses; Free
 * lowers the total by the length it is passed, which must be the length allocated, or the count
 * drifts.
 */
#include "maquillage/scripting/ScriptArrayBufferAllocator.h"

#include <cstdlib>

namespace maquillage
{

bool ScriptArrayBufferAllocator::reserve (std::size_t length)
{
    if (length > largest)
        return false;

    auto current = held.load();

    do
    {
        // The total never exceeds the cap, so this subtraction cannot wrap, whereas current +
        // length could for a huge length. With a cap of 100 and 80 held, 20 fits and 21 does not.
        if (length > cap - current)
            return false;
    }
    while (! held.compare_exchange_weak (current, current + length));

    return true;
}

void* ScriptArrayBufferAllocator::Allocate (std::size_t length)
{
    if (! reserve (length))
        return nullptr;

    // A zero length asks for one byte, because calloc may answer null for none and that would read
    // as a failed allocation. The total still counts zero, matching what Free takes off.
    auto* data = std::calloc (length == 0 ? 1 : length, 1);

    if (data == nullptr)
        held -= length;

    return data;
}

void* ScriptArrayBufferAllocator::AllocateUninitialized (std::size_t length)
{
    if (! reserve (length))
        return nullptr;

    auto* data = std::malloc (length == 0 ? 1 : length);

    if (data == nullptr)
        held -= length;

    return data;
}

void ScriptArrayBufferAllocator::Free (void* data, std::size_t length)
{
    // A null pointer never had bytes counted for it, so the total must stay as it is.
    if (data == nullptr)
        return;

    std::free (data);
    held -= length;
}

} // namespace maquillage
