/*
 * Drives refreshables from a repeating timer. Requests and expired period timers mostly just set a
 * refreshable's pending flag; runCycle then walks the registered set and refreshes those flagged,
 * between a started and a finished notification. While inCycle is set, registrations and removals
 * collect in pending sets, so the walk never sees the set change, and applyPendingChanges carries
 * them out afterwards. The lock guards the sets and maps but is not held while refresh or the
 * listeners run.
 */
#include "base/vice/RefreshManager.h"

namespace vice
{

JUCE_IMPLEMENT_SINGLETON (RefreshManager)

RefreshManager::RefreshManager()
{
    startCycleTimer();
}

RefreshManager::~RefreshManager()
{
    // The timers stop as their members go.
    clearSingletonInstance();
}

void RefreshManager::startCycleTimer()
{
    // The default rate of 40 gives 1000 / 40 = 25 ms.
    cycleTimer.startTimer (juce::roundToInt (1000.0f / targetRate));
}

void RefreshManager::registerRefreshable (Refreshable* refreshable)
{
    const juce::ScopedLock sl (lock);

    if (inCycle)
    {
        pendingAdditions.insert (refreshable);
        return;
    }

    // A second registration changes nothing, so the refreshable keeps its timer id and any period
    // running under it.
    if (! registered.insert (refreshable).second)
        return;

    // Ids count up and are not reused, so an id left from a dropped refreshable cannot match a
    // newer one.
    const auto id = nextTimerId++;
    refreshableById[id] = refreshable;
    idByRefreshable[refreshable] = id;
}

void RefreshManager::unregisterRefreshable (Refreshable* refreshable)
{
    const juce::ScopedLock sl (lock);

    if (inCycle)
    {
        // Made and dropped within one cycle: it must not be registered after its end.
        pendingAdditions.erase (refreshable);
        // The refreshable stays in the registered set until the cycle ends; this entry makes
        // refreshRegistered pass over it.
        pendingRemovals.insert (refreshable);
        return;
    }

    registered.erase (refreshable);

    if (const auto found = idByRefreshable.find (refreshable); found != idByRefreshable.end())
    {
        periodTimers.stopTimer (found->second);
        refreshableById.erase (found->second);
        idByRefreshable.erase (found);
    }
}

void RefreshManager::requestRefresh (Refreshable* refreshable)
{
    // The thread test comes first, so other threads never read refreshing, a plain bool that
    // runCycle writes on the message thread.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread() && refreshing)
        refreshNow (*refreshable, getRefreshTime());
    else
        refreshable->pending = true;
}

void RefreshManager::refreshNow (Refreshable& refreshable, double refreshTime)
{
    // A request made for a refreshable already refreshed in this cycle (from inside its own refresh,
    // say) waits for the next cycle instead of recursing.
    if (refreshTime <= refreshable.lastRefreshTime)
    {
        refreshable.pending = true;
        return;
    }

    // Both fields are set before refresh runs. A request made inside it then finds this cycle's
    // time already recorded and sets pending again for the next cycle. A continuous refreshable
    // stays pending and so runs in every cycle.
    refreshable.pending = refreshable.continuous.load();
    refreshable.lastRefreshTime = refreshTime;
    refreshable.refresh (refreshTime);
}

void RefreshManager::scheduleRefresh (Refreshable* refreshable, int periodMs)
{
    const juce::ScopedLock sl (lock);
    const auto found = idByRefreshable.find (refreshable);

    if (found == idByRefreshable.end())
        return;

    if (periodMs > 0)
        periodTimers.startTimer (found->second, periodMs);
    else
        periodTimers.stopTimer (found->second);
}

void RefreshManager::periodExpired (int timerId)
{
    // Only marks the refreshable, so several expiries between two cycles lead to one refresh. A
    // missing id means it was unregistered.
    const juce::ScopedLock sl (lock);

    if (const auto found = refreshableById.find (timerId); found != refreshableById.end())
        found->second->pending = true;
}

float RefreshManager::getAverageRate() const noexcept
{
    // Times are in milliseconds: 80 cycles, the last ending 2000 ms after the first began, give 80
    // / 2 = 40.
    const auto seconds = lastEndSinceFirst / 1000.0;
    return cycleCount > 0.0 && seconds > 0.0 ? (float) (cycleCount / seconds) : 0.0f;
}

void RefreshManager::setTargetRate (float cyclesPerSecond)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative rates.
    if (cyclesPerSecond == targetRate || ! (cyclesPerSecond > 0.0f))
        return;

    targetRate = cyclesPerSecond;
    startCycleTimer();
    sendChangeMessage();
}

void RefreshManager::runCycle()
{
    {
        const juce::ScopedLock sl (lock);
        inCycle = true;
    }

    const auto start = juce::Time::getMillisecondCounterHiRes();

    // Zero stands for no cycle yet. Later times are measured from this start, so the first cycle
    // has refresh time 0.
    if (firstStart == 0.0)
        firstStart = start;

    cycleStart = start;
    refreshing = true;

    core::UnaryNotification<RefreshManager, RefreshManagerCallback, double,
                            &RefreshManagerCallback::refreshCycleStarted> started (cycleStart - firstStart);
    notify (this, started);

    refreshRegistered (cycleStart - firstStart);

    const auto end = juce::Time::getMillisecondCounterHiRes();
    refreshing = false;
    lastEndSinceFirst = end - firstStart;
    cycleCount += 1.0;

    {
        const juce::ScopedLock sl (lock);
        inCycle = false;
    }

    core::UnaryNotification<RefreshManager, RefreshManagerCallback, double,
                            &RefreshManagerCallback::refreshCycleFinished> finished (end - firstStart);
    notify (this, finished);

    applyPendingChanges();
}

void RefreshManager::refreshRegistered (double refreshTime)
{
    // The registered set does not change during the cycle: changes wait in the pending sets.
    for (auto* refreshable : registered)
    {
        {
            const juce::ScopedLock sl (lock);

            // Checked before the pointer is used, since a refreshable dropped earlier in this
            // cycle is still in the set.
            if (pendingRemovals.count (refreshable) != 0)
                continue;
        }

        if (refreshable->pending)
            refreshNow (*refreshable, refreshTime);
    }
}

void RefreshManager::applyPendingChanges()
{
    // The lock is re-entrant, so the calls below can take it again. inCycle is already false, so
    // they act at once instead of queueing.
    const juce::ScopedLock sl (lock);
    const auto removals = std::exchange (pendingRemovals, {});
    const auto additions = std::exchange (pendingAdditions, {});

    // Removals go first, so a refreshable dropped and then registered again within one cycle ends
    // up registered, with a new timer id and no period.
    for (auto* refreshable : removals)
        unregisterRefreshable (refreshable);

    for (auto* refreshable : additions)
        registerRefreshable (refreshable);
}

} // namespace vice
