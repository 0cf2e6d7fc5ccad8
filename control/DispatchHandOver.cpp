#include "control/DispatchHandOver.h"

namespace control
{

DispatchHandOver::DispatchHandOver (std::function<void (const ControlCommand&)> d) : dispatch (std::move (d)) {}

DispatchHandOver::~DispatchHandOver()
{
    cancelPendingUpdate();
}

void DispatchHandOver::handOver (const ControlCommand& command)
{
    {
        const juce::ScopedLock sl (lock);
        queue.push_back (command);
    }

    triggerAsyncUpdate();
}

bool DispatchHandOver::isNeededOnThisThread()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && ! messageManager->isThisTheMessageThread();
}

void DispatchHandOver::handleAsyncUpdate()
{
    for (;;)
    {
        ControlCommand command;

        {
            const juce::ScopedLock sl (lock);

            if (queue.empty())
                return;

            command = std::move (queue.front());
            queue.pop_front();
        }

        dispatch (command);
    }
}

} // namespace control
