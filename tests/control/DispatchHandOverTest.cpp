#include "control/DispatchHandOver.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace dispatch_hand_over_test
{

using control::ControlCommand;
using control::DispatchHandOver;

/** Commands handed over from a thread of their own, as a network or script thread hands them. */
void handOverFromAnotherThread (DispatchHandOver& handOver, std::size_t count, std::size_t& accepted)
{
    std::thread sender ([&] {
        for (std::size_t i = 0; i < count; ++i)
            accepted += handOver.handOver (ControlCommand()) ? 1 : 0;
    });
    sender.join();
}

TEST (DispatchHandOver, AFullQueueRefusesAndCountsWhatComesMore)
{
    std::size_t dispatched = 0, accepted = 0;
    DispatchHandOver handOver ([&] (const ControlCommand&) { ++dispatched; });

    handOverFromAnotherThread (handOver, DispatchHandOver::maxQueued + 100, accepted);
    EXPECT_EQ (accepted, DispatchHandOver::maxQueued);
    EXPECT_EQ (handOver.getRefusedCount(), 100u);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return dispatched == DispatchHandOver::maxQueued; }, 20000));

    // Once drained, the queue takes commands again.
    handOverFromAnotherThread (handOver, 1, accepted);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return dispatched == DispatchHandOver::maxQueued + 1; }, 20000));
}

TEST (DispatchHandOver, ALongQueueLetsOtherMessagesRunBetweenSlices)
{
    constexpr std::size_t count = 200;
    std::size_t dispatched = 0, accepted = 0, dispatchedWhenOthersRan = 0;
    bool othersRan = false;

    // Each dispatch takes a millisecond, as a slow owner's setter may.
    DispatchHandOver handOver ([&] (const ControlCommand&) {
        ++dispatched;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    });

    handOverFromAnotherThread (handOver, count, accepted);
    juce::MessageManager::callAsync ([&] {
        othersRan = true;
        dispatchedWhenOthersRan = dispatched;
    });

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return dispatched == count && othersRan; }, 20000));
    EXPECT_LT (dispatchedWhenOthersRan, count);
    EXPECT_GT (dispatchedWhenOthersRan, 0u) << "the queue was handed over first";
}

} // namespace dispatch_hand_over_test
