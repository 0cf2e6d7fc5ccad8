#include "video/core/RealtimeCommandFifo.h"

#include "video/core/CommandQueue.h"

namespace video
{

namespace realtime_command_fifo
{
const ControlMessage emptySlot (-1, 0);
} // namespace realtime_command_fifo

RealtimeCommandFifo::RealtimeCommandFifo (int capacity)
    // A FIFO of n slots holds n - 1 items.
    : fifo (juce::jmax (1, capacity) + 1), slots ((size_t) juce::jmax (1, capacity) + 1, realtime_command_fifo::emptySlot)
{
}

bool RealtimeCommandFifo::push (const ControlMessage& message) noexcept
{
    auto scope = fifo.write (message.hasCompletion() ? 0 : 1);
    if (scope.blockSize1 + scope.blockSize2 == 0)
    {
        dropped.fetch_add (1);
        return false;
    }
    // The slot was emptied by the drain, so this assignment only takes references.
    slots[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = message;
    return true;
}

int RealtimeCommandFifo::drainInto (CommandQueue& queue)
{
    int moved = 0;
    const auto scope = fifo.read (fifo.getNumReady());
    scope.forEach ([this, &queue, &moved] (int index) {
        auto& slot = slots[(size_t) index];
        queue.post (slot);
        slot = realtime_command_fifo::emptySlot;
        ++moved;
    });
    return moved;
}

} // namespace video
