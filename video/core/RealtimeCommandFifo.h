#pragma once

#include "video/core/ControlMessage.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace video
{

class CommandQueue;

/** The audio thread's way into the render thread's inbox. Its slots are made once, so a push
    is a copy into a slot and an atomic index step: no allocation, lock, wake-up or system call
    (copying arguments only counts references; numbers copy as they are). The render thread moves
    what waits into its command queue once per pass and empties the slots there, so whatever the
    arguments held is freed on the render thread, never on the audio thread.

    One pushing thread at a time and one draining thread. */
class RealtimeCommandFifo
{
public:
    /** Room for capacity commands (at least one) between two drains. */
    explicit RealtimeCommandFifo (int capacity);

    /** Pushing thread. False when every slot is taken: the command is dropped (the audio thread
        cannot wait) and counted. A command with a completion is refused the same way, as its
        poster would wait on the audio thread. */
    bool push (const ControlMessage& message) noexcept;

    /** Draining thread. Posts every waiting command to the queue, oldest first, and returns how many. */
    int drainInto (CommandQueue& queue);

    /** Commands refused since construction. Any thread. */
    int getNumDropped() const noexcept { return dropped.load(); }

private:
    juce::AbstractFifo fifo;
    std::vector<ControlMessage> slots;
    std::atomic<int> dropped { 0 };

    JUCE_DECLARE_NON_COPYABLE (RealtimeCommandFifo)
};

} // namespace video
