#include "ombra/media/CachedAudioSampleBuffer.h"
#include "ombra/media/CachedMemoryPool.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace cached_memory_pool_test
{

constexpr std::uint64_t mib = 1 << 20;
const ombra::CachedMemoryPool::Reserve smallReserve { mib, 2, 3, 5 };

TEST (CachedMemoryPool, FirstAcquireAddsABlockAndTakesTheFirstFreeOne)
{
    ombra::CachedMemoryPool pool (smallReserve);
    ASSERT_EQ (pool.getNumBlocks(), 2);

    EXPECT_NE (pool.acquire (1000), nullptr);
    EXPECT_EQ (pool.getNumBlocks(), 3);
    EXPECT_EQ (pool.getNumBlocksInUse(), 1);
}

TEST (CachedMemoryPool, PrefersABlockThatFitsToOneThatMustGrow)
{
    ombra::CachedMemoryPool pool (smallReserve);
    auto* grown = pool.acquire (3 * mib / 2); // adds a third block of 1.5 MiB
    ASSERT_NE (grown, nullptr);
    auto* first = pool.acquire (mib / 2);
    pool.release (grown); // message thread: free at once

    // The first block is free and too small; the grown one fits and must be chosen, not the first grown.
    pool.release (first);
    EXPECT_EQ (pool.acquire (3 * mib / 2 - 10), grown);
    EXPECT_EQ (pool.getBlockSize (0), mib);
}

TEST (CachedMemoryPool, ExhaustedPoolLeavesBuffersTheirOwnMemory)
{
    ombra::CachedMemoryPool::configure (smallReserve);
    std::vector<std::unique_ptr<ombra::CachedAudioSampleBuffer>> buffers;

    for (int i = 0; i < 6; ++i)
        buffers.push_back (std::make_unique<ombra::CachedAudioSampleBuffer> (2, 1000, 0));

    EXPECT_TRUE (buffers[4]->usesPoolMemory());
    EXPECT_FALSE (buffers[5]->usesPoolMemory());
    EXPECT_EQ (buffers[5]->getNumSamples(), 1000u);

    buffers.clear();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return ombra::CachedMemoryPool::getInstance()->getNumBlocksInUse() == 0; }));
}

TEST (CachedMemoryPool, ReleaseFromAWorkerTakesEffectOnTheMessageThread)
{
    ombra::CachedMemoryPool pool (smallReserve);
    auto* block = pool.acquire (100);
    std::thread ([&] { pool.release (block); }).join();

    EXPECT_EQ (pool.getNumBlocksInUse(), 1);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return pool.getNumBlocksInUse() == 0; }));
    pool.release (reinterpret_cast<void*> (0x1234)); // owned by no block: changes nothing
    EXPECT_EQ (pool.getNumBlocksInUse(), 0);
}

TEST (CachedAudioSampleBuffer, ChannelsStartOnAlignedStrides)
{
    ombra::CachedAudioSampleBuffer buffer (3, 1000, -1);
    EXPECT_EQ (buffer.getStrideBytes(), 2016u);
    EXPECT_EQ (buffer.getTotalBytes(), 6048u);
    EXPECT_EQ (buffer.getChannel (3), nullptr);

    for (int c = 0; c < 3; ++c)
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (buffer.getChannel (c)) % 32, 0u);
}

TEST (CachedAudioSampleBuffer, ConvertsFloatsWithClipping)
{
    ombra::CachedAudioSampleBuffer buffer (1, 4, -1);
    juce::AudioBuffer<float> source (1, 4);
    const float values[] = { 1.5f, -1.5f, 0.5f, -0.5f };
    source.copyFrom (0, 0, values, 4);
    buffer.fillFromBuffer (source, 0, 4, 0);

    EXPECT_EQ (buffer.getChannel (0)[0], 32767);
    EXPECT_EQ (buffer.getChannel (0)[1], -32768);
    EXPECT_EQ (buffer.getChannel (0)[2], 16383);
    EXPECT_EQ (buffer.getChannel (0)[3], -16384);
}

} // namespace cached_memory_pool_test
