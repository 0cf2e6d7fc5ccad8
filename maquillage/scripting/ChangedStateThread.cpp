#include "maquillage/scripting/ChangedStateThread.h"

#include "maquillage/scripting/GuiActionManager.h"

namespace maquillage
{

namespace changed_state_thread
{

bool messageLoopStopping()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager == nullptr || messageManager->hasStopMessageBeenSent();
}

} // namespace changed_state_thread

ChangedStateThread::ChangedStateThread (GuiActionManager& owner)
    : juce::Thread ("GuiActionManager::stateChangeThread"),
      manager (owner)
{
}

ChangedStateThread::~ChangedStateThread()
{
    stopThread (5000);
    cancelPendingUpdate();
}

void ChangedStateThread::run()
{
    while (! threadShouldExit() && ! changed_state_thread::messageLoopStopping())
    {
        triggerAsyncUpdate();
        wait (-1);
    }
}

void ChangedStateThread::handleAsyncUpdate()
{
    manager.processPendingStates();
}

} // namespace maquillage
