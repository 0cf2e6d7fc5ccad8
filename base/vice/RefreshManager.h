#pragma once

#include "base/core/Notifier.h"
#include "base/vice/RefreshManagerCallback.h"
#include "base/vice/Refreshable.h"

#include <juce_events/juce_events.h>

#include <map>
#include <set>

namespace vice
{

/** Batches periodic visual updates: one refresh cycle every 25 ms on the message thread calls every
    registered Refreshable that asked for a refresh since its last one. One process-wide instance,
    created on first use and deleted at shutdown. Listeners hear each cycle's start and end. */
class RefreshManager : public core::Notifier<RefreshManager, RefreshManagerCallback>,
                       public juce::ChangeBroadcaster,
                       private juce::DeletedAtShutdown
{
public:
    ~RefreshManager() override;

    // getInstance: any thread; creates the instance on first use, null for a re-entrant call made
    // while it is being created. getInstanceWithoutCreating: any thread.
    JUCE_DECLARE_SINGLETON (RefreshManager, false)

    /** Any thread. During a cycle the change waits for the cycle's end. */
    void registerRefreshable (Refreshable* refreshable);
    void unregisterRefreshable (Refreshable* refreshable);

    /** Any thread. On the message thread during a cycle, refreshes at once (unless the refreshable was
        already refreshed in this cycle: then it waits for the next one); otherwise marks it pending. */
    void requestRefresh (Refreshable* refreshable);

    /** Any thread. Marks the refreshable pending every period ms; 0 or less stops that. */
    void scheduleRefresh (Refreshable* refreshable, int periodMs);

    /** The current cycle's start, in ms since the first cycle's start. */
    double getRefreshTime() const noexcept { return cycleStart - firstStart; }

    /** Cycles per second so far; 0 before the first cycle has ended. */
    float getAverageRate() const noexcept;

    float getTargetRate() const noexcept { return targetRate; }

    /** Restarts the cycle timer at the new rate and sends a change message. */
    void setTargetRate (float cyclesPerSecond);

private:
    RefreshManager();

    struct CycleTimer : public juce::Timer
    {
        explicit CycleTimer (RefreshManager& m) : manager (m) {}
        void timerCallback() override { manager.runCycle(); }
        RefreshManager& manager;
    };

    struct PeriodTimers : public juce::MultiTimer
    {
        explicit PeriodTimers (RefreshManager& m) : manager (m) {}
        void timerCallback (int timerId) override { manager.periodExpired (timerId); }
        RefreshManager& manager;
    };

    void runCycle();
    void refreshRegistered (double refreshTime);
    void applyPendingChanges();
    void periodExpired (int timerId);
    void refreshNow (Refreshable& refreshable, double refreshTime);
    void startCycleTimer();

    // Guards the sets and maps: refreshables may be made or dropped off the message thread.
    juce::CriticalSection lock;
    bool inCycle = false, refreshing = false;
    float targetRate = 40.0f;
    double firstStart = 0.0, cycleStart = 0.0, lastEndSinceFirst = 0.0;
    double cycleCount = 0.0;
    std::set<Refreshable*> registered, pendingAdditions, pendingRemovals;
    int nextTimerId = 0;
    std::map<int, Refreshable*> refreshableById;
    std::map<Refreshable*, int> idByRefreshable;
    CycleTimer cycleTimer { *this };
    PeriodTimers periodTimers { *this };

    JUCE_LEAK_DETECTOR (RefreshManager)
};

} // namespace vice
