#include "control/DispatchHandOver.h"

#include <utility>

namespace control
{

DispatchHandOver::DispatchHandOver (std::function<void (const ControlCommand&)> d) : dispatch (std::move (d)) {}

DispatchHandOver::~DispatchHandOver()
{
    cancelPendingUpdate();
}

bool DispatchHandOver::handOver (const ControlCommand& command)
{
    {
        const juce::ScopedLock sl (lock);

        // Once full, it refuses until half of the queue is done: a flood then meets runs of
        // refusals, each said once, not a refusal for every other command.
        if (queue.size() >= maxQueued || (refusing && queue.size() > maxQueued / 2))
        {
            ++refused;

            // Said once for each run of refusals, not for each command of a flood.
            if (! std::exchange (refusing, true))
                juce::Logger::writeToLog ("Commands arrive faster than they can be carried out: those past "
                                          + juce::String ((juce::int64) maxQueued) + " waiting are refused.");

            return false;
        }

        refusing = false;
        queue.push_back (command);
    }

    triggerAsyncUpdate();
    return true;
}

std::uint64_t DispatchHandOver::getRefusedCount() const
{
    const juce::ScopedLock sl (lock);
    return refused;
}

bool DispatchHandOver::isNeededOnThisThread()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && ! messageManager->isThisTheMessageThread();
}

bool DispatchHandOver::takeNext (ControlCommand& command)
{
    const juce::ScopedLock sl (lock);

    if (queue.empty())
        return false;

    command = std::move (queue.front());
    queue.pop_front();
    return true;
}

void DispatchHandOver::handleAsyncUpdate()
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + sliceMs;

    for (ControlCommand command; takeNext (command);)
    {
        dispatch (command);

        // The rest waits for the next turn, after the timers, repaints and input queued meanwhile.
        if (juce::Time::getMillisecondCounterHiRes() >= end)
        {
            triggerAsyncUpdate();
            return;
        }
    }
}

} // namespace control
