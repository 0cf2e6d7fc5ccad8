#include "ombra/warp/HandOverBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

namespace hand_over_budget_test
{

// The columns of a block render on several threads, whose pads ask the budget at once: each block
// grants exactly its limit, whoever asks, and grants it afresh after beginBlock.
TEST (HandOverBudget, ThreadsRenderingOneBlockShareExactlyItsLimit)
{
    constexpr int threads = 4, asksPerThread = 3, blocks = 200;
    ombra::HandOverBudget budget (2);
    std::atomic<int> granted { 0 };
    std::vector<int> grantedPerBlock;
    std::barrier<> blockStart (threads + 1), blockEnd (threads + 1);

    std::vector<std::thread> columns;
    for (int t = 0; t < threads; ++t)
        columns.emplace_back ([&] {
            for (int b = 0; b < blocks; ++b)
            {
                blockStart.arrive_and_wait();
                for (int a = 0; a < asksPerThread; ++a)
                    if (budget.tryTake())
                        granted.fetch_add (1);
                blockEnd.arrive_and_wait();
            }
        });

    for (int b = 0; b < blocks; ++b)
    {
        budget.beginBlock();
        granted = 0;
        blockStart.arrive_and_wait();
        blockEnd.arrive_and_wait();
        grantedPerBlock.push_back (granted.load());
    }
    for (auto& column : columns)
        column.join();

    for (int b = 0; b < blocks; ++b)
        ASSERT_EQ (grantedPerBlock[(size_t) b], budget.getLimit()) << "block " << b;
}

// A pad whose stretcher turned out not ready gives its hand-over back, for the next pad of the block.
TEST (HandOverBudget, AHandOverGivenBackGoesToTheNextAsker)
{
    ombra::HandOverBudget budget (1);
    budget.beginBlock();
    ASSERT_TRUE (budget.tryTake());
    EXPECT_FALSE (budget.tryTake());
    budget.giveBack();
    EXPECT_TRUE (budget.tryTake());
    EXPECT_FALSE (budget.tryTake());
}

} // namespace hand_over_budget_test
