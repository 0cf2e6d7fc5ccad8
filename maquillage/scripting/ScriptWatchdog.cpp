#include "maquillage/scripting/ScriptWatchdog.h"

namespace maquillage
{

ScriptWatchdog::ScriptWatchdog (std::function<void()> terminateFunction)
    : terminate (std::move (terminateFunction)),
      thread ([this] { run(); })
{
}

ScriptWatchdog::~ScriptWatchdog()
{
    {
        std::lock_guard<std::mutex> guard (lock);
        quit = true;
    }
    wake.notify_all();
    thread.join();
}

void ScriptWatchdog::begin (int limitMs)
{
    std::unique_lock<std::mutex> guard (lock);
    running = true;
    fired = false;
    stoppedOnRequest = false;
    suspended = false;
    startClock (guard, std::chrono::milliseconds (juce::jmax (1, limitMs)));
}

void ScriptWatchdog::startClock (std::unique_lock<std::mutex>& guard, std::chrono::steady_clock::duration limit)
{
    // A watchdog already waiting for an earlier deadline wakes then and waits on for this one:
    // short scripts in a row cost no wake-up each. One sleeping past the new deadline (the last
    // run had a longer limit) must wake now.
    deadline = std::chrono::steady_clock::now() + limit;
    const auto mustWake = idle || deadline < sleepingUntil;
    guard.unlock();

    if (mustWake)
        wake.notify_all();
}

bool ScriptWatchdog::end()
{
    std::lock_guard<std::mutex> guard (lock);
    running = false;
    return fired;
}

void ScriptWatchdog::terminateNow()
{
    std::lock_guard<std::mutex> guard (lock);

    if (running && ! fired)
    {
        fired = true;
        stoppedOnRequest = true;
        terminate();
    }
}

void ScriptWatchdog::suspend()
{
    std::lock_guard<std::mutex> guard (lock);

    if (running && ! suspended)
    {
        remaining = deadline - std::chrono::steady_clock::now();
        suspended = true;
    }
}

void ScriptWatchdog::resume()
{
    std::unique_lock<std::mutex> guard (lock);

    if (! suspended)
        return;

    suspended = false;
    startClock (guard, remaining);
}

bool ScriptWatchdog::hasFired()
{
    std::lock_guard<std::mutex> guard (lock);
    return running && fired;
}

bool ScriptWatchdog::wasStoppedOnRequest()
{
    std::lock_guard<std::mutex> guard (lock);
    return stoppedOnRequest;
}

bool ScriptWatchdog::isWaitingForDeadline()
{
    // The thread sets sleepingUntil under the lock and lets the lock go only by starting its wait.
    std::lock_guard<std::mutex> guard (lock);
    return running && ! fired && ! suspended && ! idle && sleepingUntil == deadline;
}

void ScriptWatchdog::run()
{
    std::unique_lock<std::mutex> guard (lock);

    while (! quit)
    {
        if (! running || fired || suspended)
        {
            idle = true;
            wake.wait (guard);
            idle = false;
            continue;
        }

        sleepingUntil = deadline;
        wake.wait_until (guard, sleepingUntil);

        if (running && ! fired && ! suspended && std::chrono::steady_clock::now() >= deadline)
        {
            fired = true;
            terminate();
        }
    }
}

} // namespace maquillage
