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
    // A watchdog already waiting for an earlier deadline wakes then and waits on for this one:
    // short scripts in a row cost no wake-up each.
    bool mustWake;
    {
        std::lock_guard<std::mutex> guard (lock);
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (juce::jmax (1, limitMs));
        running = true;
        paused = false;
        fired = false;
        mustWake = idle;
    }

    if (mustWake)
        wake.notify_all();
}

void ScriptWatchdog::pause()
{
    std::lock_guard<std::mutex> guard (lock);

    if (running && ! paused)
    {
        remaining = deadline - std::chrono::steady_clock::now();
        paused = true;
    }
}

void ScriptWatchdog::resume()
{
    bool mustWake;
    {
        std::lock_guard<std::mutex> guard (lock);

        if (! paused)
            return;

        deadline = std::chrono::steady_clock::now() + remaining;
        paused = false;
        mustWake = idle;
    }

    if (mustWake)
        wake.notify_all();
}

bool ScriptWatchdog::end()
{
    std::lock_guard<std::mutex> guard (lock);
    running = false;
    paused = false;
    return fired;
}

void ScriptWatchdog::terminateNow()
{
    std::lock_guard<std::mutex> guard (lock);

    if (running && ! fired)
    {
        fired = true;
        terminate();
    }
}

void ScriptWatchdog::run()
{
    std::unique_lock<std::mutex> guard (lock);

    while (! quit)
    {
        if (! running || fired || paused)
        {
            idle = true;
            wake.wait (guard);
            idle = false;
            continue;
        }

        wake.wait_until (guard, deadline);

        if (running && ! fired && ! paused && std::chrono::steady_clock::now() >= deadline)
        {
            fired = true;
            terminate();
        }
    }
}

} // namespace maquillage
