#pragma once

#include <cstdint>
#include <string>

namespace test_support
{

/** Counts what a real-time thread must never do while it is marked as inside a real-time section:
    heap use (malloc, calloc, realloc, free, posix_memalign, aligned_alloc, memalign, and so every
    operator new and delete), waiting for a lock (pthread_mutex_lock on a mutex another thread
    holds, sem_wait), condition-variable calls (pthread_cond_wait/timedwait/signal/broadcast) and the system
    calls read, write and syscall (futex among them). The entry points are replaced in the programs that link the guard (the engine's and
    ombra's tests), so calls from JUCE and every other library are seen, not only the project's own.
    The first offence keeps its backtrace for the report.

    A try-lock is no offence: it never waits, and the audio thread is meant to use it. Nor is a lock
    that finds its mutex free: it costs no more than a try-lock, and the engine's render locks are
    such locks; they are counted apart (getUncontendedLocks) and shown in the report. A lock that
    finds the mutex held is the offence: the audio thread then waits for another thread.

    The one wake and wait a real-time thread may use is a POSIX semaphore's: sem_post, and
    sem_timedwait or sem_clockwait, whose wait ends by its deadline (the audio thread hands columns
    to its workers and waits for them so). They are counted apart (getSemaphoreCalls); sem_wait,
    which may wait for ever, is an offence of lock use.

    Under AddressSanitizer and ThreadSanitizer the sanitizer owns these entry points: the guard then
    sees heap use only, through the sanitizer's allocation hooks (seesLocksAndSystemCalls is false).

    Typical use: the audio callback under test is wrapped so that its body runs inside a
    ScopedRealTimeSection (see GuardedAudioCallback); the test then expects no violation and prints
    the report when there was one. */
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

    enum Kind { heapUse = 0, lockUse, systemCall, numKinds };

    /** Offences seen inside real-time sections since the last reset, all kinds or one. Any thread. */
    static std::int64_t getViolations() noexcept;
    static std::int64_t getViolations (Kind kind) noexcept;
    /** Clears the counts and the first offence. Any thread, while no real-time section runs. */
    static void resetViolations() noexcept;
    static bool seesLocksAndSystemCalls() noexcept;
    /** Blocking lock calls inside real-time sections that found their mutex free. Any thread. */
    static std::int64_t getUncontendedLocks() noexcept;
    /** Semaphore posts and bounded waits inside real-time sections. Any thread. */
    static std::int64_t getSemaphoreCalls() noexcept;

    /** The counts by kind and the first offence (the call and its symbolised backtrace); empty
        without a violation. Not for a real-time section. */
    static std::string getReport();
};

} // namespace test_support
