/*
 * Follows commands from a fixed-size FIFO, filled by a thread that must not wait, through a drain
 * into the command queue and on to a handler that records their arguments. The tests check order,
 * the counting of refused commands, the release of arguments and the absence of allocations during
 * a push. Commands run only after both steps: drain, then dispatch.
 */
#include "video/core/CommandHandler.h"
#include "video/core/CommandQueue.h"
#include "video/core/RealtimeCommandFifo.h"

#include "tests/support/AllocationGuard.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>
#include <vector>

namespace video
{
namespace realtime_command_fifo_test
{

/** Keeps the first argument of each command, in the order it ran. */
struct ArgumentRecorder : CommandHandler
{
    bool handleMessage (const ControlMessage& message) override
    {
        // The copy holds its own reference to a shared object, so the recorder must be cleared
        // before references are counted.
        seen.push_back (message.getArg0());
        return true;
    }

    std::vector<juce::var> seen;
};

TEST (RealtimeCommandFifo, CommandsReachTheQueueInOrderAndTheSlotsLetGoOfTheirArguments)
{
    RealtimeCommandFifo fifo (2);
    CommandQueue queue;
    juce::DynamicObject::Ptr shared (new juce::DynamicObject());
    const int referencesBefore = shared->getReferenceCount();

    EXPECT_TRUE (fifo.push (ControlMessage (-1, 1, juce::var (shared.get()))));
    EXPECT_TRUE (fifo.push (ControlMessage (-1, 1, 2)));
    EXPECT_FALSE (fifo.push (ControlMessage (-1, 1, 3))) << "full: dropped rather than waited for";
    ControlMessage awaited (-1, 1, 4);
    awaited.setCompletion (CommandCompletion::create());
    EXPECT_FALSE (fifo.push (awaited)) << "its poster would wait on the audio thread";
    // Both refusals count: command 3, which found the two slots taken, and the command that
    // carries a completion.
    EXPECT_EQ (2, fifo.getNumDropped());

    EXPECT_EQ (2, fifo.drainInto (queue));
    EXPECT_EQ (0, fifo.drainInto (queue));
    ArgumentRecorder handler;
    EXPECT_TRUE (queue.dispatch (handler));
    ASSERT_EQ (2u, handler.seen.size());
    EXPECT_EQ (shared.get(), handler.seen[0].getDynamicObject());
    EXPECT_EQ (juce::var (2), handler.seen[1]);
    handler.seen.clear();
    // Nothing of the command stays behind in the FIFO once it was handed over.
    EXPECT_EQ (referencesBefore, shared->getReferenceCount());

    EXPECT_TRUE (fifo.push (ControlMessage (-1, 1, 5))) << "drained slots take commands again";
}

TEST (RealtimeCommandFifo, APushNeitherAllocatesNorLocksNorCallsTheSystem)
{
    RealtimeCommandFifo fifo (4);
    CommandQueue queue;
    // Both commands are built before the guarded section, because making the text argument
    // allocates; only the pushes are measured.
    const ControlMessage numbers (2, 7, 0.5, 3, true, 1.0e9);
    const ControlMessage text (-1, 7, "a name made before"); // taking its reference costs no allocation
    test_support::AllocationGuard::resetViolations();
    {
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (int i = 0; i < 6; ++i) // the last two find no slot
            fifo.push (i % 2 == 0 ? numbers : text);
    }
    EXPECT_EQ (0, test_support::AllocationGuard::getViolations()) << test_support::AllocationGuard::getReport();
    EXPECT_EQ (4, fifo.drainInto (queue));
    EXPECT_EQ (2, fifo.getNumDropped());
}

TEST (RealtimeCommandFifo, AProducerAndADrainingThreadLoseNothingButWhatWasRefused)
{
    RealtimeCommandFifo fifo (64);
    CommandQueue queue;
    constexpr int total = 20000;
    std::atomic<bool> done { false };
    // Only the audio thread touches this list until the join, so it needs no lock.
    std::vector<int> accepted;
    std::thread audio ([&] {
        for (int i = 0; i < total; ++i)
            if (fifo.push (ControlMessage (-1, 1, i)))
                accepted.push_back (i);
        done.store (true);
    });

    ArgumentRecorder handler;
    for (bool last = false; ! last;)
    {
        // The flag is read before the drain. Read after it, it could turn true for commands pushed
        // since that drain, and the loop would end with them still in the FIFO.
        last = done.load();
        fifo.drainInto (queue);
        queue.dispatch (handler);
    }
    audio.join();

    ASSERT_EQ (accepted.size(), handler.seen.size());
    for (size_t i = 0; i < accepted.size(); ++i)
        ASSERT_EQ (juce::var (accepted[i]), handler.seen[i]) << i;
    // Every push was either accepted or counted as dropped, so the two add up to 20000 whatever
    // the timing.
    EXPECT_EQ (total, (int) accepted.size() + fifo.getNumDropped());
}

} // namespace realtime_command_fifo_test
} // namespace video
