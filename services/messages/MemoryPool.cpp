/*
 * Lends raw heap blocks of one size and keeps the returned ones for reuse. allocate and release
 * move a block between the address-sorted lists lent and idle; trim and the destructor free idle
 * ones only.
 */
#include "services/messages/MemoryPool.h"

#include <algorithm>
#include <functional>
#include <new>

namespace messages
{

MemoryPool::MemoryPool (std::size_t size, std::size_t count) : blockSize (size)
{
    reserve (count);
}

MemoryPool::~MemoryPool()
{
    trim();
}

void MemoryPool::insertSorted (std::vector<void*>& list, void* block)
{
    // std::less orders unrelated pointers reliably, which plain < does not promise; release must
    // search with the same order.
    list.insert (std::lower_bound (list.begin(), list.end(), block, std::less<void*>()), block);
}

void MemoryPool::reserve (std::size_t count)
{
    lent.reserve (count);
    idle.reserve (count);

    // Lent blocks count: with 3 lent and 2 idle, reserve (8) makes 3 more.
    for (auto owned = lent.size() + idle.size(); owned < count; ++owned)
        insertSorted (idle, ::operator new (blockSize));
}

void* MemoryPool::allocate()
{
    void* block;

    if (idle.empty())
    {
        block = ::operator new (blockSize);
    }
    else
    {
        block = idle.back();
        idle.pop_back();
    }

    insertSorted (lent, block);
    return block;
}

bool MemoryPool::release (void* block)
{
    const auto found = std::lower_bound (lent.begin(), lent.end(), block, std::less<void*>());

    if (found == lent.end() || *found != block)
        return false;

    lent.erase (found);
    insertSorted (idle, block);
    return true;
}

void MemoryPool::trim()
{
    for (auto* block : idle)
        ::operator delete (block);

    idle.clear();
}

} // namespace messages
