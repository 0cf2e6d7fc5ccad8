#pragma once

#include "tests/support/AllocationGuard.h"

namespace test_support::allocation_guard
{

/** Called by the replaced entry points on every call: counts it, and keeps the first offence's
    backtrace, when the calling thread is inside a real-time section. Allocates and locks nothing
    itself; calls made while it takes the backtrace are not counted. */
void note (AllocationGuard::Kind kind, const char* call) noexcept;

/** Whether the calling thread is inside a real-time section. */
bool isInRealTimeSection() noexcept;

/** Counts a blocking lock call on a real-time thread that found its mutex free: shown in the
    report, not a violation. */
void noteUncontendedLock() noexcept;

/** Counts a semaphore post or bounded wait on a real-time thread: the hand-over to and from the
    column workers, shown in the report, not a violation. */
void noteSemaphoreCall() noexcept;

/** Whether this build replaces the lock and system-call entry points (false under a sanitizer). */
bool interposesLocksAndSystemCalls() noexcept;

} // namespace test_support::allocation_guard
