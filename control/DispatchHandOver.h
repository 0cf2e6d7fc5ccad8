#pragma once

#include "control/ControlCommand.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <functional>

namespace control
{

/** Carries commands dispatched on other threads (OSC, scripts, MIDI) over to the message thread, where
    dispatch runs: there they are dispatched one by one, in the order they were handed over. Commands
    still queued when it is destroyed are dropped. */
class DispatchHandOver : private juce::AsyncUpdater
{
public:
    /** dispatch: called on the message thread for each command. */
    explicit DispatchHandOver (std::function<void (const ControlCommand&)> dispatch);
    ~DispatchHandOver() override;

    /** Queues a copy of the command and wakes the message thread. Any thread. */
    void handOver (const ControlCommand& command);

    /** Whether a command dispatched on this thread must be handed over: it is not the message thread,
        and a message thread exists. Any thread. */
    static bool isNeededOnThisThread();

private:
    std::function<void (const ControlCommand&)> dispatch;
    std::deque<ControlCommand> queue;
    juce::CriticalSection lock;

    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE (DispatchHandOver)
};

} // namespace control
