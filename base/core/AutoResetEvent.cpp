/*
 * Keeps a flag under a mutex beside the condition variable, so a signal sent before anyone waits
 * is kept.
 */
#include "base/core/AutoResetEvent.h"

#include <chrono>

namespace core
{

void AutoResetEvent::signal()
{
    {
        const std::lock_guard lock (mutex);
        signalled = true;
    }

    condition.notify_one();
}

void AutoResetEvent::reset()
{
    const std::lock_guard lock (mutex);
    signalled = false;
}

bool AutoResetEvent::wait (int milliseconds)
{
    std::unique_lock lock (mutex);
    const auto isSignalled = [this] { return signalled; };

    if (milliseconds < 0)
        condition.wait (lock, isSignalled);
    else if (! condition.wait_for (lock, std::chrono::milliseconds (milliseconds), isSignalled))
        return false;

    // Cleared under the same lock that saw it set, so one signal releases one waiter.
    signalled = false;
    return true;
}

} // namespace core
