/*
 * Checks the atomic helpers first on one thread, for their return values and the memory they leave
 * behind, then under contention. Increment and decrement are expected to return the new value,
 * exchange and compare-and-swap the old one. The last test runs increments and a compare-and-swap
 * loop on several threads and looks for lost or repeated values.
 */
#include "base/core/Atomics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <latch>
#include <limits>
#include <thread>
#include <vector>

TEST (Atomics, IntegerOperationsReturnTheirResults)
{
    std::int32_t value = 5;
    EXPECT_EQ (core::atomicIncrement (value), 6);
    EXPECT_EQ (core::atomicDecrement (value), 5);
    EXPECT_EQ (core::atomicExchange (value, -2), 5);
    EXPECT_EQ (value, -2);

    std::int32_t limit = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ (core::atomicIncrement (limit), std::numeric_limits<std::int32_t>::min()); // wraps, no overflow
}

TEST (Atomics, CompareAndSwapReturnsTheValueFound)
{
    // result is what the call returns, the value it found; after is what memory holds afterwards.
    // A swap took place exactly when result equals expected.
    struct Case { std::int32_t before, expected, desired, result, after; };

    const Case cases[] = {
        { 3, 3, 9, 3, 9 }, // stored
        { 3, 4, 9, 3, 3 }, // not stored
        { 7, 7, 7, 7, 7 }, // used as an atomic read
    };

    for (const auto& c : cases)
    {
        auto value = c.before;
        EXPECT_EQ (core::atomicCompareAndSwap (value, c.expected, c.desired), c.result) << c.before;
        EXPECT_EQ (value, c.after) << c.before;
    }

    std::int32_t flag = 0; // test-and-set: only the first caller sees 0
    EXPECT_EQ (core::atomicCompareAndSwap (flag, 0, 1), 0);
    EXPECT_EQ (core::atomicCompareAndSwap (flag, 0, 1), 1);
}

TEST (Atomics, FloatCompareAndSwapComparesBitPatterns)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // Setting the lowest bit changes the NaN's payload, so this is still a NaN but has other bits
    // than the first.
    const auto otherNan = std::bit_cast<float> (std::bit_cast<std::uint32_t> (nan) | 1u);

    struct Case { float before, expected, desired; bool stored; };

    const Case cases[] = {
        { 1.5f, 1.5f, 2.0f, true },
        { 1.5f, 2.5f, 2.0f, false },
        { 0.0f, -0.0f, 2.0f, false }, // equal as numbers, not as bits
        { -0.0f, 0.0f, 2.0f, false },
        { nan, nan, 2.0f, true },     // unequal as numbers, equal as bits
        { nan, otherNan, 2.0f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << std::hex << std::bit_cast<std::uint32_t> (c.before) << " expecting "
                                         << std::bit_cast<std::uint32_t> (c.expected));
        // The swap may overwrite its target, so each case works on a copy and before stays
        // available for the checks.
        auto value = c.before;
        const auto found = core::atomicCompareAndSwapFloat (value, c.expected, c.desired);
        // Compared as bits because a NaN is unequal to itself and 0.0f equals -0.0f, so a float
        // comparison would fail good cases and pass bad ones.
        EXPECT_EQ (std::bit_cast<std::uint32_t> (found), std::bit_cast<std::uint32_t> (c.before));
        EXPECT_EQ (std::bit_cast<std::uint32_t> (value), std::bit_cast<std::uint32_t> (c.stored ? c.desired : c.before));
    }
}

TEST (Atomics, ExchangePointerReturnsThePreviousPointer)
{
    int first = 1, second = 2;
    int* pointer = &first;
    EXPECT_EQ (core::atomicExchangePointer (pointer, &second), &first);
    EXPECT_EQ (core::atomicExchangePointer (pointer, static_cast<int*> (nullptr)), &second);
    EXPECT_EQ (pointer, nullptr);
}

TEST (Atomics, ConcurrentIncrementsEachSeeADifferentValue)
{
    // 4 threads with 50000 rounds each make 200000 increments per counter, far below the 32-bit
    // limit.
    constexpr int threadCount = 4, perThread = 50000;
    std::int32_t counter = 0;
    std::int32_t casCounter = 0;
    std::vector<std::vector<std::int32_t>> seen (threadCount);
    std::latch start (threadCount);
    std::vector<std::thread> threads;

    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back ([&, t]
        {
            // Holds each thread until the last has arrived, so that their loops overlap instead of
            // running one after another.
            start.arrive_and_wait();

            for (int i = 0; i < perThread; ++i)
            {
                // Each thread appends to its own vector, which needs no lock; the main thread
                // reads them only after the joins.
                seen[(size_t) t].push_back (core::atomicIncrement (counter));

                // The classic retry loop: it loses no update only when the swap is atomic.
                for (auto old = core::atomicCompareAndSwap (casCounter, 0, 0);;)
                {
                    // If old is 7 and another thread has made it 8, the call finds 8 and stores
                    // nothing, and the next round tries 8 to 9.
                    const auto found = core::atomicCompareAndSwap (casCounter, old, old + 1);

                    if (found == old)
                        break;

                    old = found;
                }
            }
        });
    }

    for (auto& thread : threads)
        thread.join();

    std::vector<std::int32_t> all;

    for (const auto& values : seen)
        all.insert (all.end(), values.begin(), values.end());

    // Sorted, the returned values must be exactly 1 to 200000: an increment lost to a race would
    // show up as a duplicate.
    std::sort (all.begin(), all.end());
    std::vector<std::int32_t> expected (all.size());

    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = (std::int32_t) i + 1;

    EXPECT_TRUE (all == expected);
    EXPECT_EQ (counter, threadCount * perThread);
    EXPECT_EQ (casCounter, threadCount * perThread);
}
