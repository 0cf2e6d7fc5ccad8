#pragma once

#include <juce_events/juce_events.h>

namespace maquillage
{

class GuiActionManager;

/** "GuiActionManager::stateChangeThread": turns each wake-up by a state producer into one
    asynchronous update, in which the message thread drains the manager's queued states. Wake-ups
    that arrive before the update runs are merged. */
class ChangedStateThread : public juce::Thread,
                           private juce::AsyncUpdater
{
public:
    explicit ChangedStateThread (GuiActionManager& manager);

    /** Stops the thread (waiting up to 5 s) and cancels a pending update. Message thread. */
    ~ChangedStateThread() override;

    void run() override;

private:
    void handleAsyncUpdate() override;

    GuiActionManager& manager;

    JUCE_DECLARE_NON_COPYABLE (ChangedStateThread)
};

} // namespace maquillage
