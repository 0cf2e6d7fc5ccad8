/*
 * Checks a pool of reusable memory blocks and the sample buffers that can draw on it. A buffer
 * takes a block from the shared pool while one is to be had and otherwise allocates its own
 * memory. Blocks released on the message thread are free at once, while those released elsewhere
 * become free when the message loop runs. The remaining tests cover channel layout, sample
 * conversion, filling from readers and copying out.
 */
#include "ombra/media/AudioPeakSampleBuffer.h"
#include "ombra/media/CachedAudioSampleBuffer.h"
#include "ombra/media/CachedMemoryPool.h"
#include "ombra/media/ProcessedAudioSampleBuffer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace cached_memory_pool_test
{

constexpr std::uint64_t mib = 1 << 20;
// Blocks of 1 MiB. A pool with this reserve starts with 2 blocks and stops at 5.
const ombra::CachedMemoryPool::Reserve smallReserve { mib, 2, 3, 5 };

TEST (CachedMemoryPool, FirstAcquireAddsABlockAndTakesTheFirstFreeOne)
{
    ombra::CachedMemoryPool pool (smallReserve);
    ASSERT_EQ (pool.getNumBlocks(), 2);

    EXPECT_NE (pool.acquire (1000), nullptr);
    // A third block is added although two were free, and just one is in use afterwards.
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
    // 10 bytes less than the grown block's 1.5 MiB. Growing the first block would also satisfy the
    // request, so the size check below proves that block 0 was left at 1 MiB.
    EXPECT_EQ (pool.acquire (3 * mib / 2 - 10), grown);
    EXPECT_EQ (pool.getBlockSize (0), mib);
}

TEST (CachedMemoryPool, ExhaustedPoolLeavesBuffersTheirOwnMemory)
{
    // The buffers draw on the shared instance, so the reserve is configured before the first of
    // them is made.
    ombra::CachedMemoryPool::configure (smallReserve);
    std::vector<std::unique_ptr<ombra::CachedAudioSampleBuffer>> buffers;

    // One buffer more than the five blocks allow. The sixth still gets its full 1000 samples, from
    // memory of its own.
    for (int i = 0; i < 6; ++i)
        buffers.push_back (std::make_unique<ombra::CachedAudioSampleBuffer> (2, 1000, 0));

    EXPECT_TRUE (buffers[4]->usesPoolMemory());
    EXPECT_FALSE (buffers[5]->usesPoolMemory());
    EXPECT_EQ (buffers[5]->getNumSamples(), 1000u);

    buffers.clear();
    // The shared pool outlives this test, so the test waits until each block has been returned.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return ombra::CachedMemoryPool::getInstance()->getNumBlocksInUse() == 0; }));
}

TEST (CachedMemoryPool, ReleaseFromAWorkerTakesEffectOnTheMessageThread)
{
    ombra::CachedMemoryPool pool (smallReserve);
    auto* block = pool.acquire (100);
    // Joined at once, so the release call has finished before the checks. The block still counts
    // as in use until the message thread handles it.
    std::thread ([&] { pool.release (block); }).join();

    EXPECT_EQ (pool.getNumBlocksInUse(), 1);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return pool.getNumBlocksInUse() == 0; }));
    pool.release (reinterpret_cast<void*> (0x1234)); // owned by no block: changes nothing
    EXPECT_EQ (pool.getNumBlocksInUse(), 0);
}

TEST (CachedAudioSampleBuffer, ChannelsStartOnAlignedStrides)
{
    ombra::CachedAudioSampleBuffer buffer (3, 1000, -1);
    // 1000 samples of 2 bytes are 2000 bytes, rounded up to 2016, the next multiple of 32. Three
    // channels take 6048.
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

    // Values beyond full scale stop at the 16-bit limits instead of wrapping. The two halves end
    // up one apart in size, 16383 and -16384.
    EXPECT_EQ (buffer.getChannel (0)[0], 32767);
    EXPECT_EQ (buffer.getChannel (0)[1], -32768);
    EXPECT_EQ (buffer.getChannel (0)[2], 16383);
    EXPECT_EQ (buffer.getChannel (0)[3], -16384);
}

/** Left 0.25 and right -0.5, as floats or as 32-bit integers. */
struct ConstantReader : juce::AudioFormatReader
{
    ConstantReader (unsigned int channels, bool floats) : juce::AudioFormatReader (nullptr, "constant")
    {
        sampleRate = 44100;
        numChannels = channels;
        lengthInSamples = 100;
        bitsPerSample = 32;
        usesFloatingPointData = floats;
    }

    // The start position is ignored because the signal is constant. A null channel pointer is
    // skipped.
    bool readSamples (int* const* d, int n, int offset, juce::int64, int count) override
    {
        for (int c = 0; c < n; ++c)
        {
            const float value = c == 0 ? 0.25f : -0.5f;

            for (int i = 0; d[c] != nullptr && i < count; ++i)
            {
                // Float readers deliver their samples through the same int pointers, so the memory
                // is reinterpreted. Integer readers use full scale: 0.25 becomes 536870912.
                if (usesFloatingPointData)
                    reinterpret_cast<float*> (d[c])[offset + i] = value;
                else
                    d[c][offset + i] = (int) (value * 2147483648.0f);
            }
        }

        return true;
    }
};

struct FillCase
{
    unsigned int readerChannels;
    bool floats, useLeft, useRight;
    float expected0, expected1;
};

// A mono reader fills both channels with its one signal, whichever side is asked for. A stereo
// reader with one side chosen puts that side on both channels.
const FillCase fillCases[] = {
    { 2, true, true, true, 0.25f, -0.5f },    { 2, false, true, true, 0.25f, -0.5f },
    { 1, true, true, true, 0.25f, 0.25f },    { 1, false, false, true, 0.25f, 0.25f },
    { 2, true, false, true, -0.5f, -0.5f },   { 2, false, true, false, 0.25f, 0.25f },
};

// The buffer type must be named in the call, since it cannot be deduced from lambdas passed as
// std::function.
template <typename Buffer>
void checkFills (std::function<Buffer()> make, std::function<float (const Buffer&, int channel)> sampleAt)
{
    for (const auto& c : fillCases)
    {
        ConstantReader reader (c.readerChannels, c.floats);
        auto buffer = make();
        // Writes 50 samples from position 10 of the buffer, so the sample at 20 that the callers
        // read lies inside the filled range.
        const bool ok = buffer.fillFromReader (reader, { 0, c.useLeft, c.useRight, 10, 50 });
        const auto name = ::testing::Message() << c.readerChannels << " channels, floats " << c.floats << ", left "
                                               << c.useLeft << ", right " << c.useRight;

        EXPECT_TRUE (ok) << name;
        EXPECT_NEAR (sampleAt (buffer, 0), c.expected0, 1e-4f) << name;
        EXPECT_NEAR (sampleAt (buffer, 1), c.expected1, 1e-4f) << name;
        // 60 + 50 = 110 goes beyond the 100 samples, so the fill is refused.
        EXPECT_FALSE (buffer.fillFromReader (reader, { 0, true, true, 60, 50 })) << "beyond the buffer";
        // The start is the largest 64-bit value, and adding 2 wraps round to 1. A test on the sum
        // alone would accept this range.
        EXPECT_FALSE (buffer.fillFromReader (reader, { 0, true, true, ~std::uint64_t (0), 2 })) << "wrapping range";
    }
}

TEST (SampleBuffers, FillFromReadersOfEveryKindAndSide)
{
    // Stored as 16-bit integers, so the samples are scaled back to floats. One step is about
    // 0.00003, well within the tolerance of 0.0001.
    checkFills<ombra::CachedAudioSampleBuffer> ([] { return ombra::CachedAudioSampleBuffer (2, 100, -1); },
                                                [] (const auto& b, int c) { return b.getChannel (c)[20] / 32768.0f; });
    checkFills<ombra::ProcessedAudioSampleBuffer> ([] { return ombra::ProcessedAudioSampleBuffer (2, 100); },
                                                   [] (const auto& b, int c) { return b.getChannel (c)[20]; });
}

TEST (SampleBuffers, FloatAndPeakKindsUseTheirOwnMemory)
{
    ombra::ProcessedAudioSampleBuffer floats (2, 1000);
    ombra::AudioPeakSampleBuffer peaks (3, 1000);
    EXPECT_FALSE (floats.usesPoolMemory());
    // 1000 floats are 4000 bytes, already a multiple of 32. The peak stride of 1024 is 1000
    // rounded up to such a multiple, so a peak takes one byte.
    EXPECT_EQ (floats.getStrideBytes(), 4000u);
    EXPECT_EQ (peaks.getStrideBytes(), 1024u);

    ConstantReader reader (2, true);
    // A peak buffer does not take samples from a reader, even for a range that would fit.
    EXPECT_FALSE (peaks.fillFromReader (reader, { 0, true, true, 0, 10 }));

    floats.getChannel (1)[5] = 0.75f;
    juce::AudioBuffer<float> destination (1, 8);
    destination.clear();
    // Copies one sample from channel 1, position 5, to channel 0, position 2.
    floats.copyToBuffer (destination, { 1, 5, 0, 2, 1 });
    // Copying from the peak buffer must leave the destination as it is: the 0.75 written just
    // before survives, and sample 0 stays silent.
    peaks.copyToBuffer (destination, { 0, 0, 0, 0, 8 });
    EXPECT_EQ (destination.getSample (0, 2), 0.75f);
    EXPECT_EQ (destination.getSample (0, 0), 0.0f);
}

} // namespace cached_memory_pool_test
