/*
 * Finds the pool for a block size and passes the call on under one lock. blockSizes and pools run
 * in parallel, so an index found in one is valid in the other. Since release gets no size, it
 * offers the block to one pool after another until one accepts it.
 */
#include "services/messages/MessageMemoryPoolFactory.h"

#include <algorithm>

namespace messages
{

MemoryPool* MessageMemoryPoolFactory::findPool (std::size_t size) const
{
    const auto found = std::find (blockSizes.begin(), blockSizes.end(), size);
    return found == blockSizes.end() ? nullptr : pools[(size_t) (found - blockSizes.begin())].get();
}

void* MessageMemoryPoolFactory::allocate (std::size_t size)
{
    const juce::ScopedLock sl (lock);

    if (auto* pool = findPool (size))
        return pool->allocate();

    // addPool takes the lock again, which works because juce::CriticalSection is re-entrant. The
    // new pool is appended, so back() is the one just made.
    addPool (size, defaultBlockCount);
    return pools.back()->allocate();
}

void MessageMemoryPoolFactory::release (void* block)
{
    const juce::ScopedLock sl (lock);

    for (auto& pool : pools)
        if (pool->release (block))
            return;
}

void MessageMemoryPoolFactory::trim()
{
    const juce::ScopedLock sl (lock);

    for (auto& pool : pools)
        pool->trim();
}

void MessageMemoryPoolFactory::addPool (std::size_t size, std::size_t count)
{
    const juce::ScopedLock sl (lock);

    if (auto* pool = findPool (size))
    {
        pool->reserve (count);
        return;
    }

    // Both lists must grow together, or findPool would pair sizes with the wrong pools.
    pools.push_back (std::make_unique<MemoryPool> (size, count));
    blockSizes.push_back (size);
}

std::size_t MessageMemoryPoolFactory::getNumLent (std::size_t size) const
{
    const juce::ScopedLock sl (lock);
    auto* pool = findPool (size);
    return pool != nullptr ? pool->getNumLent() : 0;
}

std::size_t MessageMemoryPoolFactory::getNumIdle (std::size_t size) const
{
    const juce::ScopedLock sl (lock);
    auto* pool = findPool (size);
    return pool != nullptr ? pool->getNumIdle() : 0;
}

} // namespace messages
