#include "control/DispatchHandOver.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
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

/** Keeps what is logged while it is installed. */
struct LogLines : juce::Logger
{
    LogLines() { juce::Logger::setCurrentLogger (this); }
    ~LogLines() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }

    juce::StringArray lines;
};

TEST (DispatchHandOver, AFullQueueRefusesCountsAndSaysSoOnceForEachRunOfRefusals)
{
    LogLines log;
    std::size_t dispatched = 0, accepted = 0;
    DispatchHandOver handOver ([&] (const ControlCommand&) { ++dispatched; });

    handOverFromAnotherThread (handOver, DispatchHandOver::maxQueued + 100, accepted);
    EXPECT_EQ (accepted, DispatchHandOver::maxQueued);
    EXPECT_EQ (handOver.getRefusedCount(), 100u);
    ASSERT_EQ (log.lines.size(), 1) << "one line for the run, not one for each command";
    EXPECT_TRUE (log.lines[0].contains ("refused"));

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return dispatched == DispatchHandOver::maxQueued; }, 20000));

    // Once drained, the queue takes commands again; a later flood is said again, once.
    handOverFromAnotherThread (handOver, DispatchHandOver::maxQueued + 1, accepted);
    EXPECT_EQ (accepted, 2 * DispatchHandOver::maxQueued);
    EXPECT_EQ (log.lines.size(), 2);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return dispatched == 2 * DispatchHandOver::maxQueued; }, 20000));
}

TEST (DispatchHandOver, AFullQueueKeepsRefusingUntilHalfOfItIsDone)
{
    LogLines log;
    std::size_t dispatched = 0, accepted = 0, acceptedAfterOne = 0, acceptedPastHalf = 0;
    DispatchHandOver* handOverToTry = nullptr;

    // While it dispatches, another thread tries one more: after the first command, and once just
    // over half of the queue is done.
    DispatchHandOver handOver ([&] (const ControlCommand&) {
        ++dispatched;

        if (dispatched == 1)
            handOverFromAnotherThread (*handOverToTry, 1, acceptedAfterOne);
        else if (dispatched == DispatchHandOver::maxQueued / 2 + 1)
            handOverFromAnotherThread (*handOverToTry, 1, acceptedPastHalf);
    });
    handOverToTry = &handOver;

    handOverFromAnotherThread (handOver, DispatchHandOver::maxQueued + 1, accepted);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return dispatched == DispatchHandOver::maxQueued + 1; }, 20000));
    EXPECT_EQ (acceptedAfterOne, 0u);
    EXPECT_EQ (acceptedPastHalf, 1u);
    EXPECT_EQ (handOver.getRefusedCount(), 2u);
    EXPECT_EQ (log.lines.size(), 1);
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
