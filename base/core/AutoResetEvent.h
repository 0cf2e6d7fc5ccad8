#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <mutex>

namespace core
{

/** An event that one thread signals and another waits for; a successful wait resets it.
    Signals do not add up: two signals before a wait release one wait. */
class AutoResetEvent
{
public:
    AutoResetEvent() = default;

    /** Any thread. Releases one waiting thread, or the next wait when none is waiting. */
    void signal();

    /** Any thread. Withdraws a signal that no wait has taken yet. */
    void reset();

    /** Any thread. Waits up to the given time (a negative time: without limit). Returns true when the
        event was signalled, and resets it; false when the time ran out. */
    bool wait (int milliseconds);

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool signalled = false;

    JUCE_DECLARE_NON_COPYABLE (AutoResetEvent)
};

} // namespace core
