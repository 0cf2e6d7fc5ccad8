#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace maquillage
{

/** Watches one script run at a time from its own thread and calls the terminate function when a
    run lasts longer than its limit: a script stuck in a loop can then be stopped from outside.
    begin and end are called on the script thread around each run. */
class ScriptWatchdog
{
public:
    /** Called on the watchdog's thread, with the watchdog's lock held (so never after end). */
    explicit ScriptWatchdog (std::function<void()> terminate);
    ~ScriptWatchdog();

    void begin (int limitMs);

    /** Ends the run; answers whether the terminate function was called for it. */
    bool end();

    /** Calls the terminate function at once when a run is under way. Any thread. */
    void terminateNow();

    /** The run's clock stops, and goes on from where it stood (a script paused in the debugger). */
    void suspend();
    void resume();

    /** Whether the terminate function was called for the run under way. */
    bool hasFired();

    /** Whether the last run was stopped through terminateNow rather than by its deadline. */
    bool wasStoppedOnRequest();

    /** Whether the watchdog's thread sleeps until the deadline of the run under way. Any thread. */
    bool isWaitingForDeadline();

private:
    /** Sets the deadline from now and wakes the watchdog when it sleeps; unlocks. */
    void startClock (std::unique_lock<std::mutex>& guard, std::chrono::steady_clock::duration limit);
    void run();

    std::function<void()> terminate;
    std::mutex lock;
    std::condition_variable wake;
    std::chrono::steady_clock::time_point deadline, sleepingUntil;
    std::chrono::steady_clock::duration remaining {};
    bool running = false;
    bool suspended = false;
    bool fired = false;
    bool stoppedOnRequest = false;
    bool quit = false;
    bool idle = false;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (ScriptWatchdog)
};

} // namespace maquillage
