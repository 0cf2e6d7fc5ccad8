#include "control/DispatchHandOver.h"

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

        if (queue.size() >= maxQueued)
        {
            ++refused;
            return false;
        }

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
