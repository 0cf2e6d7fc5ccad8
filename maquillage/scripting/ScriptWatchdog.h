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

    /** Stops the clock of the current run while the script waits for something outside it (a
        user's answer); resume gives the run the time it had left. Script thread. */
    void pause();
    void resume();

    /** Calls the terminate function at once when a run is under way. Any thread. */
    void terminateNow();

private:
    void run();
    /** Sets the deadline of a running, unpaused run and wakes an idle watchdog; unlocks. */
    void arm (std::unique_lock<std::mutex>& guard, std::chrono::steady_clock::time_point newDeadline);

    std::function<void()> terminate;
    std::mutex lock;
    std::condition_variable wake;
    std::chrono::steady_clock::time_point deadline;
    std::chrono::steady_clock::duration remaining {};
    bool running = false;
    bool paused = false;
    bool fired = false;
    bool quit = false;
    bool idle = false;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (ScriptWatchdog)
};

} // namespace maquillage
