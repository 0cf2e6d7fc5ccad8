/*
 * Tests the shared vice::RefreshManager, which calls registered Refreshable objects in repeated
 * cycles. A Recorder stores the time passed to each of its refreshes, while a CycleWatcher counts
 * the cycles and offers hooks at their start and end. Most checks wait for one cycle to finish,
 * act, let a few more cycles pass and compare counts. Since the tests use one manager, settings
 * changed by a test have to be put back.
 */
#include "base/vice/RefreshManager.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace refresh_manager_test
{

vice::RefreshManager& manager()
{
    return *vice::RefreshManager::getInstance();
}

// The time is stored before the hook runs, so a hook already sees the current refresh in count().
// An empty hook is skipped, because calling an empty std::function throws.
struct Recorder : public vice::Refreshable
{
    void refresh (double refreshTime) override
    {
        times.push_back (refreshTime);
        if (onRefresh)
            onRefresh();
    }

    int count() const { return (int) times.size(); }

    std::vector<double> times;
    std::function<void()> onRefresh;
};

/** Counts cycles through the manager's own notifications, so tests wait for cycles, not for time. */
struct CycleWatcher : public vice::RefreshManagerCallback
{
    // Registers itself for its own lifetime, so a watcher on the stack cannot be called after its
    // test has ended.
    CycleWatcher() { manager().addListener (this); }
    ~CycleWatcher() override { manager().removeListener (this); }

    void refreshCycleStarted (vice::RefreshManager*, double refreshTime) override
    {
        startTimes.push_back (refreshTime);
        if (onStart)
            onStart();
    }

    void refreshCycleFinished (vice::RefreshManager*, double) override
    {
        ++finished;
        if (onFinish)
            onFinish();
    }

    // Counts from the cycles finished so far: at 4, waitCycles (3) runs the message loop until 7.
    // A failed ASSERT_TRUE only leaves this function; the calling test goes on.
    void waitCycles (int cycles)
    {
        const auto target = finished + cycles;
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return finished >= target; }));
    }

    int finished = 0;
    std::vector<double> startTimes;
    std::function<void()> onStart, onFinish;
};

TEST (RefreshManager, RequestsBetweenCyclesGiveOneRefresh)
{
    CycleWatcher watcher;
    Recorder recorder;
    // Starting right after a finished cycle, with no message loop run between the two requests,
    // puts both in the same gap.
    watcher.waitCycles (1);

    manager().requestRefresh (&recorder);
    manager().requestRefresh (&recorder);
    // Three cycles, not one, leave room for a wrongly remembered second request to show up.
    watcher.waitCycles (3);

    ASSERT_EQ (recorder.count(), 1);
    EXPECT_GT (recorder.times[0], 0.0);
    EXPECT_NE (std::find (watcher.startTimes.begin(), watcher.startTimes.end(), recorder.times[0]),
               watcher.startTimes.end()) << "refreshed with its cycle's refresh time";
}

TEST (RefreshManager, ContinuousRefreshablesAreRefreshedInEveryCycleBetweenStartAndFinish)
{
    CycleWatcher watcher;
    Recorder recorder;
    std::vector<std::string> log;
    watcher.onStart = [&] { log.push_back ("start"); };
    watcher.onFinish = [&] { log.push_back ("finish"); };
    recorder.onRefresh = [&] { log.push_back ("refresh"); };
    recorder.setContinuous (true);
    EXPECT_TRUE (recorder.isContinuous());
    watcher.waitCycles (1);

    // The first cycle after switching on is left out of the count and the log, so that exactly
    // three whole cycles are compared.
    const auto before = recorder.count();
    log.clear();
    watcher.waitCycles (3);
    EXPECT_EQ (recorder.count(), before + 3);
    EXPECT_EQ (log, (std::vector<std::string> { "start", "refresh", "finish", "start", "refresh", "finish",
                                                "start", "refresh", "finish" }));

    // One cycle passes before the count is taken, so the check does not depend on the moment at
    // which switching off takes effect.
    recorder.setContinuous (false);
    watcher.waitCycles (1);
    const auto stopped = recorder.count();
    watcher.waitCycles (2);
    EXPECT_EQ (recorder.count(), stopped);
}

TEST (RefreshManager, RefreshablesMadeDuringACycleJoinAfterIt)
{
    CycleWatcher watcher;
    Recorder parent;
    std::unique_ptr<Recorder> child;
    // The value -1 means not yet measured. It is replaced once, at the end of the cycle that made
    // the child, so later refreshes cannot hide a wrong early one.
    int childCountAtCycleEnd = -1;

    // Runs once, as the parent is requested only once. The dropped recorder dies before the cycle
    // ends, so the manager must not keep its pointer among those waiting to join.
    parent.onRefresh = [&]
    {
        child = std::make_unique<Recorder>();
        child->setContinuous (true);
        Recorder madeAndDropped; // must not be registered once the cycle ends
        madeAndDropped.setContinuous (true);
    };
    watcher.waitCycles (1);
    manager().requestRefresh (&parent);
    watcher.onFinish = [&]
    {
        if (child != nullptr && childCountAtCycleEnd < 0)
            childCountAtCycleEnd = child->count();
    };

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return child != nullptr && child->count() >= 2; }));
    EXPECT_EQ (childCountAtCycleEnd, 0) << "not refreshed in the cycle that made it";
}

TEST (RefreshManager, RefreshableUnregisteredDuringACycleIsNotCalledInIt)
{
    CycleWatcher watcher;
    std::array<Recorder, 2> recorders; // in address order
    // The outcome depends on the first recorder being refreshed before the second. In the other
    // order the second would already have a count of 1 when it is unregistered.
    recorders[0].onRefresh = [&] { manager().unregisterRefreshable (&recorders[1]); };
    watcher.waitCycles (1);

    manager().requestRefresh (&recorders[0]);
    manager().requestRefresh (&recorders[1]);
    watcher.waitCycles (3);

    EXPECT_EQ (recorders[0].count(), 1);
    EXPECT_EQ (recorders[1].count(), 0);
}

TEST (RefreshManager, RequestDuringACycleRefreshesAtOnceButOnlyOncePerCycle)
{
    CycleWatcher watcher;
    std::array<Recorder, 2> recorders;
    int nested = 0;
    // The first asks for the second, and for itself again from inside its own refresh.
    recorders[0].onRefresh = [&]
    {
        if (nested++ > 0)
            return;
        manager().requestRefresh (&recorders[1]);
        manager().requestRefresh (&recorders[0]);
    };
    watcher.waitCycles (1);
    manager().requestRefresh (&recorders[0]);
    watcher.waitCycles (1);

    ASSERT_EQ (recorders[1].count(), 1);
    EXPECT_EQ (recorders[1].times[0], recorders[0].times[0]) << "in the same cycle, at once";
    EXPECT_EQ (recorders[0].count(), 1) << "its own request waits for the next cycle";
    watcher.waitCycles (2);
    EXPECT_EQ (recorders[0].count(), 2);
    EXPECT_EQ (recorders[1].count(), 1) << "already refreshed: its pending flag was consumed";
}

TEST (RefreshManager, ScheduledRefreshesRepeatUntilStopped)
{
    CycleWatcher watcher;
    Recorder recorder;
    manager().scheduleRefresh (&recorder, 30);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return recorder.count() >= 3; }));

    // An interval of 0 ends the schedule. Two cycles let a refresh that was already due pass
    // before the count is taken.
    manager().scheduleRefresh (&recorder, 0);
    watcher.waitCycles (2);
    const auto stopped = recorder.count();
    watcher.waitCycles (6);
    EXPECT_EQ (recorder.count(), stopped);
}

struct ChangeCounter : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};

TEST (RefreshManager, TargetRateChangesAreBroadcast)
{
    CycleWatcher watcher;
    ChangeCounter counter;
    manager().addChangeListener (&counter);
    EXPECT_EQ (manager().getTargetRate(), 40.0f);

    manager().setTargetRate (50.0f);
    // The change message arrives through the message loop. Waiting for exactly one gives the base
    // for the next check, where the same rate must not raise the count.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return counter.changes == 1; }));
    manager().setTargetRate (50.0f);
    watcher.waitCycles (2);
    EXPECT_EQ (counter.changes, 1) << "an unchanged rate sends nothing";

    // Restores the rate the test started with, so its first expectation also holds when the tests
    // are repeated in one process.
    manager().setTargetRate (40.0f);
    watcher.waitCycles (1);
    EXPECT_GT (manager().getAverageRate(), 0.0f);
    EXPECT_EQ (vice::RefreshManager::getInstanceWithoutCreating(), &manager());
    // The counter lives on the stack and the manager outlives it, so it has to be removed here.
    manager().removeChangeListener (&counter);
}

} // namespace refresh_manager_test
