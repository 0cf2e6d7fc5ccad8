#pragma once

#include <atomic>
#include <cstdint>

namespace test_support
{

/** Counts heap allocations and frees made on a thread while it is marked as inside a real-time
    section. The global operator new and delete of every test program go through these hooks.

    Typical use: the audio callback under test is wrapped so that its body runs inside a
    ScopedRealTimeSection; the test then checks that no violation was counted during the
    steady state. */
class AllocationGuard
{
public:
    /** Marks the calling thread as real time for the scope's life. Any thread. */
    class ScopedRealTimeSection
    {
    public:
        ScopedRealTimeSection() noexcept;
        ~ScopedRealTimeSection() noexcept;
        ScopedRealTimeSection (const ScopedRealTimeSection&) = delete;
        ScopedRealTimeSection& operator= (const ScopedRealTimeSection&) = delete;
    };

    /** Allocations and frees seen inside real-time sections since the last reset. Any thread. */
    static std::int64_t getViolations() noexcept;
    static void resetViolations() noexcept;

    /** Called by the replaced operators. */
    static void noteHeapUse() noexcept;
};

} // namespace test_support
