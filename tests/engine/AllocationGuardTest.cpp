/*
 * Checks that the guard counts heap use, lock use and system calls made by a thread inside a
 * ScopedRealTimeSection, and leaves alone the same calls made outside one or by another thread.
 * The counts are static and shared by all the tests, so each test resets them before it measures.
 * Where the guard cannot see locks and system calls, the checks that depend on them are skipped.
 */
#include "tests/support/AllocationGuard.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <linux/futex.h>
#include <malloc.h>
#include <mutex>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace allocation_guard_tests
{

using Guard = test_support::AllocationGuard;

// Stored through a volatile pointer: the compiler may not drop an allocation whose result is seen.
void* volatile kept = nullptr;

// One call to provoke, with the kind it must be counted as. The name labels the case in failure
// messages.
struct Offence
{
    const char* name;
    Guard::Kind kind;
    std::function<void()> commit;
};

// Lets GoogleTest print the parameter by name instead of as raw bytes.
std::ostream& operator<< (std::ostream& out, const Offence& offence) { return out << offence.name; }

class AllocationGuardOffences : public testing::TestWithParam<Offence> {};

TEST_P (AllocationGuardOffences, AreCountedInsideARealTimeSectionOnly)
{
    const auto& offence = GetParam();
    if (offence.kind != Guard::heapUse && ! Guard::seesLocksAndSystemCalls())
        GTEST_SKIP() << "the sanitizer owns the lock and system-call entry points";

    Guard::resetViolations();
    // This first run also sets up the function-local statics in some of the lambdas, such as the
    // pipe, so that their one-time work falls outside the section.
    offence.commit();
    EXPECT_EQ (Guard::getViolations(), 0) << "outside a section";

    {
        Guard::ScopedRealTimeSection realTime;
        offence.commit();
    }
    // At least one, not exactly one: a single commit can count several times, as an allocation and
    // its free do.
    EXPECT_GE (Guard::getViolations (offence.kind), 1) << offence.name;
    Guard::resetViolations();
}

// Each case undoes what it does, because commit runs twice: blocks are freed, the event is reset
// and the byte written is read back. The futex call wakes a word nobody waits on, so it returns at
// once.
INSTANTIATE_TEST_SUITE_P (CallsFromAnyLibrary, AllocationGuardOffences, testing::Values (
    Offence { "operator new", Guard::heapUse, [] { auto* p = new int (1); kept = p; delete p; } },
    Offence { "malloc", Guard::heapUse, [] { kept = std::malloc (16); std::free (kept); } },
    Offence { "calloc", Guard::heapUse, [] { kept = std::calloc (4, 4); std::free (kept); } },
    Offence { "realloc", Guard::heapUse, [] { kept = std::realloc (nullptr, 16); std::free (kept); } },
    Offence { "posix_memalign", Guard::heapUse, [] { void* p = nullptr; if (posix_memalign (&p, 64, 64) == 0) kept = p; std::free (kept); } },
    Offence { "aligned_alloc", Guard::heapUse, [] { kept = std::aligned_alloc (64, 64); std::free (kept); } },
    Offence { "memalign", Guard::heapUse, [] { kept = memalign (64, 64); std::free (kept); } },
    Offence { "juce::HeapBlock", Guard::heapUse, [] { juce::HeapBlock<float> block (32); kept = block.get(); } },
    Offence { "condition variable notify", Guard::lockUse, [] { static std::condition_variable c; c.notify_one(); } },
    Offence { "juce::WaitableEvent", Guard::lockUse, [] { static juce::WaitableEvent e; e.signal(); e.reset(); } },
    Offence { "write", Guard::systemCall, [] {
        // Static, so both runs use the same pipe and no descriptors are opened inside the section.
        static int fds[2] = { -1, -1 };
        static const int opened = pipe (fds);
        char byte = 0;
        if (opened == 0 && write (fds[1], &byte, 1) == 1)
            (void) read (fds[0], &byte, 1);
    } },
    Offence { "futex", Guard::systemCall, [] { static int word = 0; syscall (SYS_futex, &word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0); } }));

TEST (AllocationGuard, ATryLockAFreeMutexAndAtomicsAreNoOffence)
{
    juce::CriticalSection lock;
    std::mutex mutex;
    std::atomic<int> counter { 0 };
    Guard::resetViolations();
    {
        Guard::ScopedRealTimeSection realTime;
        {
            // The inner scope releases the try-lock before the same lock is taken again below.
            const juce::ScopedTryLock tryLock (lock);
        }
        const juce::ScopedLock free (lock);
        const std::lock_guard<std::mutex> alsoFree (mutex);
        counter.fetch_add (1);
    }
    EXPECT_EQ (Guard::getViolations(), 0) << Guard::getReport();
    if (Guard::seesLocksAndSystemCalls())
    {
        // The ScopedLock and the lock_guard make two; the try-lock is not among them.
        EXPECT_EQ (Guard::getUncontendedLocks(), 2);
    }
}

// The holder lets go only once the guard has seen the real-time thread start waiting.
TEST (AllocationGuard, WaitingForAMutexAnotherThreadHoldsIsAnOffence)
{
    if (! Guard::seesLocksAndSystemCalls())
        GTEST_SKIP() << "the sanitizer owns the lock entry points";

    std::mutex mutex;
    std::atomic<bool> held { false };
    Guard::resetViolations();
    // Holds the mutex until a lock violation is counted, which ties its release to the wait itself
    // and needs no sleep.
    std::thread holder ([&] {
        const std::lock_guard<std::mutex> lock (mutex);
        held.store (true);
        while (Guard::getViolations (Guard::lockUse) == 0)
            std::this_thread::yield();
    });
    // Without this wait the test thread could take the mutex first. No violation would then be
    // counted, and the holder would spin for ever once it got the lock.
    while (! held.load())
        std::this_thread::yield();
    {
        Guard::ScopedRealTimeSection realTime;
        const std::lock_guard<std::mutex> lock (mutex);
    }
    holder.join();
    // The total over all kinds is one, so a wait on a mutex is not counted a second time as a
    // system call.
    EXPECT_EQ (Guard::getViolations(), 1);
    Guard::resetViolations();
}

TEST (AllocationGuard, AnotherThreadsCallsAreNotCounted)
{
    std::atomic<bool> go { false }, done { false };
    // Started before the section, since creating a thread allocates on the thread that creates it.
    std::thread other ([&] {
        while (! go.load())
            std::this_thread::yield();
        kept = std::malloc (100);
        std::free (kept);
        done.store (true);
    });

    Guard::resetViolations();
    {
        Guard::ScopedRealTimeSection realTime;
        go.store (true);
        // Spins with an empty body because yielding would make a system call from inside the
        // section.
        while (! done.load())
            ;
    }
    other.join();
    EXPECT_EQ (Guard::getViolations(), 0) << Guard::getReport();
}

// Kept out of line so that it has a stack frame of its own for the report to name.
[[gnu::noinline]] void allocateOnTheAudioThread()
{
    kept = std::malloc (24);
    std::free (kept);
}

TEST (AllocationGuard, TheReportNamesTheFirstOffendersCaller)
{
    Guard::resetViolations();
    {
        Guard::ScopedRealTimeSection realTime;
        allocateOnTheAudioThread();
        allocateOnTheAudioThread();
    }
    // Read before the reset below, which empties the report.
    const auto report = Guard::getReport();
    EXPECT_NE (report.find ("allocateOnTheAudioThread"), std::string::npos) << report;
    // Under a sanitizer the guard sees heap use through the runtime's hooks, which do not name the call.
    EXPECT_NE (report.find (Guard::seesLocksAndSystemCalls() ? "first malloc" : "first an allocation"), std::string::npos) << report;
    // Two calls, each with one malloc and one free: 2 x 2 = 4.
    EXPECT_EQ (Guard::getViolations (Guard::heapUse), 4);
    Guard::resetViolations();
    EXPECT_EQ (Guard::getReport(), "");
}

} // namespace allocation_guard_tests
