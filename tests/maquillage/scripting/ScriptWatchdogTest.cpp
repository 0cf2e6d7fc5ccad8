/*
 * Shows that a watchdog asleep until a 60000 ms deadline still fires early enough for a following
 * 50 ms run, which it reports through a flag and a condition variable.
 */
#include "maquillage/scripting/ScriptWatchdog.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace script_watchdog_test
{

TEST (ScriptWatchdog, AShortLimitAfterALongOneStopsOnItsOwnDeadline)
{
    std::mutex lock;
    std::condition_variable firedChanged;
    bool fired = false;

    maquillage::ScriptWatchdog watchdog ([&] {
        {
            std::lock_guard<std::mutex> guard (lock);
            fired = true;
        }
        firedChanged.notify_all();
    });

    // The watchdog goes to sleep until this run's deadline, a minute away.
    watchdog.begin (60000);
    while (! watchdog.isWaitingForDeadline())
        std::this_thread::yield();
    EXPECT_FALSE (watchdog.end());

    watchdog.begin (50);
    // If the callback runs before this lock is taken, the predicate finds the flag set and the
    // wait returns at once.
    std::unique_lock<std::mutex> guard (lock);
    EXPECT_TRUE (firedChanged.wait_for (guard, std::chrono::seconds (20), [&] { return fired; }));
    guard.unlock();
    EXPECT_TRUE (watchdog.end());
}

} // namespace script_watchdog_test
