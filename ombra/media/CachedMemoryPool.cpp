/*
 * Lends out aligned memory blocks and keeps them for reuse instead of freeing them. acquire picks
 * a free block, grows it if needed and marks it in use; release marks it free again, by way of a
 * message when called off the message thread. Two locks are involved: instanceLock guards the
 * creation, deletion and configuration of the single pool, and the pool's own lock guards its
 * block list.
 */
#include "ombra/media/CachedMemoryPool.h"

#include "ombra/media/SampleMemory.h"

#include <algorithm>

namespace ombra
{

namespace cached_memory_pool
{
juce::CriticalSection instanceLock;
CachedMemoryPool* instance = nullptr;
bool creating = false;
CachedMemoryPool::Reserve configuredReserve;

struct ReleaseMessage : juce::Message
{
    explicit ReleaseMessage (void* p) : pointer (p) {}
    void* const pointer;
};
} // namespace cached_memory_pool

CachedMemoryPool::DynamicMemoryBlock::DynamicMemoryBlock (std::uint64_t bytes)
    : data (sample_memory::allocateAligned ((std::size_t) bytes)),
      size (data != nullptr ? bytes : 0)
{
}

CachedMemoryPool::DynamicMemoryBlock::~DynamicMemoryBlock()
{
    sample_memory::freeAligned (data);
}

// Called under the pool's lock. Growing does not carry over the old content, and when it fails the
// block stays free with its former memory.
void* CachedMemoryPool::DynamicMemoryBlock::acquire (std::uint64_t bytes)
{
    if (size < bytes || data == nullptr)
    {
        // The new memory is taken before the old is let go, so a failed growth loses nothing.
        auto* grown = sample_memory::allocateAligned ((std::size_t) bytes);

        if (grown == nullptr)
            return nullptr;

        sample_memory::freeAligned (data);
        data = grown;
        size = bytes;
    }

    inUse = true;
    return data;
}

CachedMemoryPool::CachedMemoryPool (Reserve r) : reserve (r)
{
    for (int i = 0; i < reserve.initialBlocks; ++i)
        addBlock (reserve.minimumBlockBytes);
}

CachedMemoryPool::~CachedMemoryPool() = default;

CachedMemoryPool* CachedMemoryPool::getInstance()
{
    using namespace cached_memory_pool;
    const juce::ScopedLock sl (instanceLock);

    // The lock can be taken again by the thread that holds it, so a nested call during
    // construction gets this far; the creating flag makes it return null instead of building a
    // second pool.
    if (instance == nullptr && ! creating)
    {
        creating = true;
        instance = new CachedMemoryPool (configuredReserve);
        creating = false;
    }

    return instance;
}

void CachedMemoryPool::deleteInstance()
{
    using namespace cached_memory_pool;
    const juce::ScopedLock sl (instanceLock);
    // Destroying the pool frees lent blocks too, so their users must be done with them. A later
    // getInstance builds a new pool.
    delete std::exchange (instance, nullptr);
}

void CachedMemoryPool::configure (Reserve r)
{
    const juce::ScopedLock sl (cached_memory_pool::instanceLock);
    // Takes effect when the next pool is created; an existing one keeps its reserve.
    cached_memory_pool::configuredReserve = r;
}

CachedMemoryPool::DynamicMemoryBlock* CachedMemoryPool::addBlock (std::uint64_t bytes)
{
    blocks.push_back (std::make_unique<DynamicMemoryBlock> (std::max (reserve.minimumBlockBytes, bytes)));
    return blocks.back().get();
}

CachedMemoryPool::DynamicMemoryBlock* CachedMemoryPool::findBestFreeBlock (std::uint64_t bytes) const
{
    // A block that fits is always preferred to one that must grow: among fitting blocks the smallest,
    // among the others the largest (it grows the least).
    DynamicMemoryBlock* best = nullptr;

    // With free blocks of 400, 150 and 80 bytes, a request for 100 gets the 150 block, and a
    // request for 500 gets the 400 block, which then grows. Blocks in use are skipped, so lent
    // memory is never moved by growth.
    for (auto& block : blocks)
    {
        if (block->isInUse())
            continue;

        const auto s = block->getSize();

        if (best == nullptr)
        {
            best = block.get();
            continue;
        }

        const auto c = best->getSize();
        const bool fits = s >= bytes, bestFits = c >= bytes;

        if ((fits && (! bestFits || s < c)) || (! fits && ! bestFits && s > c))
            best = block.get();
    }

    return best;
}

void* CachedMemoryPool::acquire (std::uint64_t bytes)
{
    const juce::ScopedLock sl (lock);

    // Below this count each request adds a block even if a free one would fit; the scan may still
    // choose another block.
    if ((int) blocks.size() < reserve.growBeforeScanBelow)
        addBlock (bytes);

    auto* block = findBestFreeBlock (bytes);

    if (block == nullptr)
    {
        // Null tells the caller to find memory elsewhere, as AudioBuffer does with an allocation
        // of its own.
        if ((int) blocks.size() >= reserve.maximumBlocks)
            return nullptr;

        block = addBlock (bytes);
    }

    return block->acquire (bytes);
}

void CachedMemoryPool::release (void* pointer)
{
    if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        // The block counts as in use until the message is handled, so an acquire right after this
        // call may not get it back.
        postMessage (new cached_memory_pool::ReleaseMessage (pointer));
        return;
    }

    markFree (pointer);
}

void CachedMemoryPool::handleMessage (const juce::Message& message)
{
    if (auto* m = dynamic_cast<const cached_memory_pool::ReleaseMessage*> (&message))
        markFree (m->pointer);
}

// The memory stays allocated for the next acquire; a pointer that no block owns is ignored.
void CachedMemoryPool::markFree (void* pointer)
{
    const juce::ScopedLock sl (lock);

    for (auto& block : blocks)
    {
        if (block->owns (pointer))
        {
            block->markFree();
            return;
        }
    }
}

int CachedMemoryPool::getNumBlocks() const
{
    const juce::ScopedLock sl (lock);
    return (int) blocks.size();
}

int CachedMemoryPool::getNumBlocksInUse() const
{
    const juce::ScopedLock sl (lock);
    return (int) std::count_if (blocks.begin(), blocks.end(), [] (auto& b) { return b->isInUse(); });
}

std::uint64_t CachedMemoryPool::getBlockSize (int index) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (index, (int) blocks.size()) ? blocks[(size_t) index]->getSize() : 0;
}

} // namespace ombra
