/*
 * Waits by running JUCE's dispatch loop in short turns, so messages and timers are still served on
 * the thread that waits.
 */
#include "tests/support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace test_support
{

bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // time-out of 0.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

void runMessageLoopFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool runPostedMessages (int timeoutMs)
{
    // Shared with the marker, which may still be queued when a time-out ends the wait.
    const auto delivered = std::make_shared<std::atomic<bool>> (false);
    // The marker joins the back of the queue, so its delivery shows that earlier messages have
    // run.
    juce::MessageManager::callAsync ([delivered] { delivered->store (true); });
    return runMessageLoopUntil ([&delivered] { return delivered->load(); }, timeoutMs);
}

} // namespace test_support
