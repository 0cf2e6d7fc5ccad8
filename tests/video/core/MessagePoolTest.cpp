#include "video/core/CommandHandler.h"
#include "video/core/CommandQueue.h"
#include "video/core/MessagePool.h"

#include <gmock/gmock.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace video
{
namespace message_pool_test
{

/** An argument shared by reference: its count tells who still holds it. */
juce::var sharedArgument()
{
    return juce::var (new juce::DynamicObject());
}

int holdersOf (const juce::var& shared)
{
    return shared.getDynamicObject()->getReferenceCount();
}

TEST (MessagePool, AFullPoolRefusesAndEveryPlaceIsGivenBackWithItsArgumentsReleased)
{
    MessagePool pool (3);
    const auto argument = sharedArgument();
    std::vector<ControlMessage*> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back (pool.make (ControlMessage (i, 7, argument)));
    EXPECT_EQ (nullptr, pool.make (ControlMessage (9, 7)));
    EXPECT_EQ (4, holdersOf (argument));
    EXPECT_EQ (3, (int) std::set<ControlMessage*> (taken.begin(), taken.end()).size());
    for (auto* message : taken)
    {
        EXPECT_TRUE (pool.holds (message));
        EXPECT_EQ (juce::var (argument), message->getArg0());
    }
    const ControlMessage outside (0, 0);
    EXPECT_FALSE (pool.holds (&outside));

    for (auto* message : taken)
        pool.dispose (message);
    EXPECT_EQ (1, holdersOf (argument));
    auto* again = pool.make (ControlMessage (5, 8));
    ASSERT_NE (nullptr, again);
    EXPECT_EQ (5, again->getTarget());
    pool.dispose (again);
}

TEST (MessagePool, PlacesTakenAndGivenBackByFourThreadsAreNeverHeldTwice)
{
    // Each thread writes its mark into the messages it holds and checks them before giving them
    // back: a place handed out twice at once (the stack's top mistaken after a give-back) shows
    // as another thread's mark, or as a data race under ThreadSanitizer.
    MessagePool pool (8);
    std::atomic<int> clashes { 0 };
    std::vector<std::thread> threads;
    for (int mark = 0; mark < 4; ++mark)
        threads.emplace_back ([&pool, &clashes, mark] {
            for (int round = 0; round < 20000; ++round)
            {
                ControlMessage* held[3] {};
                for (auto*& message : held)
                    message = pool.make (ControlMessage (mark, round)); // 12 wanted from 8: some refused
                for (auto* message : held)
                    if (message != nullptr)
                    {
                        if (message->getTarget() != mark || message->getId() != round)
                            clashes.fetch_add (1);
                        pool.dispose (message);
                    }
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ (0, clashes.load());
    std::vector<ControlMessage*> all; // everything came back
    for (int i = 0; i < 8; ++i)
        all.push_back (pool.make (ControlMessage (0, i)));
    EXPECT_THAT (all, testing::Not (testing::Contains (nullptr)));
    for (auto* message : all)
        if (message != nullptr)
            pool.dispose (message);
}

struct CountingHandler : CommandHandler
{
    bool handleMessage (const ControlMessage& message) override
    {
        ordered = ordered && message.getId() == handled;
        ++handled;
        return false;
    }

    int handled = 0;
    bool ordered = true;
};

TEST (CommandQueue, MoreCommandsThanItsOwnRoomHoldsAreAllRunInOrderAndFreed)
{
    // Past its pooled room the queue takes commands from the heap; both kinds run in one order.
    const int before = ControlMessage::getLiveCount();
    {
        CommandQueue queue;
        CountingHandler handler;
        const auto argument = sharedArgument();
        constexpr int posted = 20000;
        for (int id = 0; id < posted; ++id)
            queue.post (ControlMessage (0, id, argument));
        queue.dispatch (handler);
        EXPECT_EQ (posted, handler.handled);
        EXPECT_TRUE (handler.ordered);
        EXPECT_EQ (1, holdersOf (argument));
        queue.post (ControlMessage (0, 0, argument)); // left for the queue's end to free
    }
    EXPECT_EQ (before, ControlMessage::getLiveCount());
}

} // namespace message_pool_test
} // namespace video
