/*
 * Counts heap use inside sections marked as real-time. The global operators new and delete are
 * replaced for the whole program and pass through noteHeapUse(), which adds a violation when the
 * calling thread is inside a ScopedRealTimeSection. A test resets the count, runs the code within
 * such a section and reads the count afterwards; the allocation itself goes ahead as usual.
 */
#include "tests/support/AllocationGuard.h"

#include <cstdlib>
#include <new>

namespace test_support
{

namespace allocation_guard
{
// Separate for each thread, so a section on one thread does not blame allocations made by another.
// A depth rather than a flag lets sections nest: leaving the inner one goes from 2 to 1 and still
// counts.
thread_local int realTimeDepth = 0;
std::atomic<std::int64_t> violations { 0 };
} // namespace allocation_guard

AllocationGuard::ScopedRealTimeSection::ScopedRealTimeSection() noexcept { ++allocation_guard::realTimeDepth; }
AllocationGuard::ScopedRealTimeSection::~ScopedRealTimeSection() noexcept { --allocation_guard::realTimeDepth; }

std::int64_t AllocationGuard::getViolations() noexcept { return allocation_guard::violations.load(); }
void AllocationGuard::resetViolations() noexcept { allocation_guard::violations.store (0); }

void AllocationGuard::noteHeapUse() noexcept
{
    // Nothing here may allocate, as that would come back in through operator new. Relaxed order is
    // enough for a plain count.
    if (allocation_guard::realTimeDepth > 0)
        allocation_guard::violations.fetch_add (1, std::memory_order_relaxed);
}

} // namespace test_support

// Replaced global allocation functions: every form funnels into these four.
namespace allocation_guard_hooks
{
void* allocate (std::size_t size)
{
    test_support::AllocationGuard::noteHeapUse();
    // malloc (0) may return null, which would look like a failure, so an empty request takes one
    // byte.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    test_support::AllocationGuard::noteHeapUse();
    const auto align = static_cast<std::size_t> (alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc may require: 100 bytes at 64
    // become 128, and 0 bytes become 64.
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded))
        return p;
    throw std::bad_alloc();
}

// Serves both kinds of memory, since free() takes pointers from malloc and aligned_alloc alike.
// Deleting null touches no heap and is not counted.
void release (void* p) noexcept
{
    if (p != nullptr)
        test_support::AllocationGuard::noteHeapUse();
    std::free (p);
}
} // namespace allocation_guard_hooks

void* operator new (std::size_t size) { return allocation_guard_hooks::allocate (size); }
void* operator new[] (std::size_t size) { return allocation_guard_hooks::allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow form reports failure as null; an exception leaving this noexcept function would
    // end the program.
    try { return allocation_guard_hooks::allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocation_guard_hooks::allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocation_guard_hooks::allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocation_guard_hooks::allocateAligned (size, a); }
void operator delete (void* p) noexcept { allocation_guard_hooks::release (p); }
void operator delete[] (void* p) noexcept { allocation_guard_hooks::release (p); }
void operator delete (void* p, std::size_t) noexcept { allocation_guard_hooks::release (p); }
void operator delete[] (void* p, std::size_t) noexcept { allocation_guard_hooks::release (p); }
void operator delete (void* p, std::align_val_t) noexcept { allocation_guard_hooks::release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { allocation_guard_hooks::release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { allocation_guard_hooks::release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { allocation_guard_hooks::release (p); }
