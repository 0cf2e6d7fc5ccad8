#include "services/messages/MessageMemoryPoolFactory.h"
#include "base/vice/PostsFromAnyThread.h"
#include "services/messages/PooledMessage.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace message_memory_pool_factory_test
{

using messages::MessageMemoryPoolFactory;

TEST (MessageMemoryPoolFactory, PreparedPoolsLendTheirOwnBlocks)
{
    MessageMemoryPoolFactory factory;
    factory.addPool (48, 1024);
    factory.addPool (40, 64);
    EXPECT_EQ (factory.getNumIdle (48), 1024u);

    void* a = factory.allocate (48);
    void* b = factory.allocate (48);
    EXPECT_GT (a, b);   // the highest idle address first
    EXPECT_EQ (factory.getNumLent (48), 2u);
    EXPECT_EQ (factory.getNumIdle (48), 1022u);

    factory.release (a);
    EXPECT_EQ (factory.allocate (48), a);

    // A new size gets a pool of its own, with 1024 blocks.
    void* c = factory.allocate (56);
    EXPECT_EQ (factory.getNumLent (56), 1u);
    EXPECT_EQ (factory.getNumIdle (56), 1023u);

    int notLent = 0;
    factory.release (&notLent);
    factory.release (nullptr);
    EXPECT_EQ (factory.getNumLent (48), 2u);

    factory.addPool (40, 10);   // fewer than owned: nothing changes
    EXPECT_EQ (factory.getNumIdle (40), 64u);

    for (void* block : { a, b, c })
        factory.release (block);

    factory.trim();
    EXPECT_EQ (factory.getNumIdle (48), 0u);
    EXPECT_EQ (factory.getNumLent (48), 0u);
}

TEST (MessageMemoryPoolFactory, BeyondThePoolTheHeapLendsMore)
{
    MessageMemoryPoolFactory factory;
    factory.addPool (16, 2);
    std::vector<void*> blocks;

    for (int i = 0; i < 5; ++i)
        blocks.push_back (factory.allocate (16));

    EXPECT_EQ (factory.getNumLent (16), 5u);

    for (auto* block : blocks)
        factory.release (block);

    EXPECT_EQ (factory.getNumIdle (16), 5u);
}

TEST (MessageMemoryPoolFactory, ManyThreadsAllocateAndRelease)
{
    MessageMemoryPoolFactory factory;
    std::vector<std::thread> threads;

    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back ([&factory, t]
        {
            std::vector<void*> mine;

            for (int i = 0; i < 2000; ++i)
            {
                auto* block = static_cast<int*> (factory.allocate (32 + 8 * (size_t) (i % 3)));
                *block = t;   // a block lent twice would be written by two threads
                mine.push_back (block);

                if (mine.size() > 16)
                {
                    EXPECT_EQ (*static_cast<int*> (mine.front()), t);
                    factory.release (mine.front());
                    mine.erase (mine.begin());
                }
            }

            for (auto* block : mine)
                factory.release (block);
        });
    }

    for (auto& thread : threads)
        thread.join();

    for (size_t size : { 32u, 40u, 48u })
        EXPECT_EQ (factory.getNumLent (size), 0u);
}

/** Counts deliveries on the message thread. */
struct Counter : juce::MessageListener
{
    Counter() { vice::readyForPostsFromAnyThread (*this); }

    void handleMessage (const juce::Message&) override { ++delivered; }
    int delivered = 0;
};

TEST (PooledMessage, MessagesPostedFromManyThreadsUseTheInstalledPools)
{
    // Installed for the rest of the process: messages lent by it may outlive any test.
    auto factory = std::make_unique<MessageMemoryPoolFactory>();
    auto* pools = factory.get();
    const bool installed = messages::MessageMemoryFactory::install (std::move (factory));
    auto* current = dynamic_cast<MessageMemoryPoolFactory*> (messages::MessageMemoryFactory::getInstalled());
    ASSERT_NE (current, nullptr);
    EXPECT_FALSE (messages::MessageMemoryFactory::install (std::make_unique<MessageMemoryPoolFactory>()));

    if (installed)
    {
        EXPECT_EQ (current, pools);
    }

    Counter counter;
    std::vector<std::thread> threads;

    for (int t = 0; t < 6; ++t)
        threads.emplace_back ([&counter] { for (int i = 0; i < 200; ++i) counter.postMessage (new messages::PooledMessage()); });

    for (auto& thread : threads)
        thread.join();

    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return counter.delivered == 1200; }, 30000));
}

} // namespace message_memory_pool_factory_test
