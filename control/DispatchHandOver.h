#pragma once

#include "control/ControlCommand.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <functional>

namespace control
{

/** Carries commands dispatched on other threads (OSC, scripts, MIDI) over to the message thread, where
    dispatch runs: there they are dispatched one by one, in the order they were handed over. Commands
    still queued when it is destroyed are dropped.

    A peer that sends faster than the message thread dispatches must neither grow memory nor hold the
    message thread: the queue holds at most maxQueued commands (later ones are refused and counted,
    until half of the queue is done, and each such run of refusals is logged once),
    and each turn of the message loop dispatches for at most sliceMs before yielding to the rest. */
class DispatchHandOver : private juce::AsyncUpdater
{
public:
    static constexpr std::size_t maxQueued = 4096;
    static constexpr double sliceMs = 5.0;

    /** dispatch: called on the message thread for each command. */
    explicit DispatchHandOver (std::function<void (const ControlCommand&)> dispatch);
    ~DispatchHandOver() override;

    /** Queues a copy of the command and wakes the message thread; false (and counted) when the queue
        is full. Any thread. */
    bool handOver (const ControlCommand& command);

    /** Commands refused because the queue was full. Any thread. */
    std::uint64_t getRefusedCount() const;

    /** Whether a command dispatched on this thread must be handed over: it is not the message thread,
        and a message thread exists. Any thread. */
    static bool isNeededOnThisThread();

private:
    std::function<void (const ControlCommand&)> dispatch;
    std::deque<ControlCommand> queue;
    std::uint64_t refused = 0;
    // Refusing since the last command that found room.
    bool refusing = false;
    juce::CriticalSection lock;

    void handleAsyncUpdate() override;
    bool takeNext (ControlCommand& command);

    JUCE_DECLARE_NON_COPYABLE (DispatchHandOver)
};

} // namespace control
