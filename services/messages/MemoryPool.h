#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <vector>

namespace messages
{

/** Blocks of one size, lent and taken back without going to the heap once the pool is warm. Both
    lists are kept sorted by address so a block is found by binary search. No lock of its own: the
    owner serialises every call. */
class MemoryPool
{
public:
    /** Reserves count blocks. */
    MemoryPool (std::size_t blockSize, std::size_t count);

    /** Frees the idle blocks. Lent blocks are left to their users: freeing them could pull memory
        from under a message still alive. */
    ~MemoryPool();

    std::size_t getBlockSize() const noexcept { return blockSize; }

    /** Owns at least count blocks afterwards (idle or lent). */
    void reserve (std::size_t count);

    /** The idle block at the highest address, or a new heap block when none is idle. */
    void* allocate();

    /** Takes a lent block back into the idle list; false (nothing changed) when it is not lent here. */
    bool release (void* block);

    /** Frees every idle block. */
    void trim();

    std::size_t getNumLent() const noexcept { return lent.size(); }
    std::size_t getNumIdle() const noexcept { return idle.size(); }

private:
    static void insertSorted (std::vector<void*>& list, void* block);

    std::size_t blockSize;
    std::vector<void*> lent, idle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MemoryPool)
};

} // namespace messages
