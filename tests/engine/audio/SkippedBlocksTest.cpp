#include "engine/audio/SkippedBlocks.h"

#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

namespace skipped_blocks_tests
{

using marlowfen_engine::SkippedBlocks;
using Guard = test_support::AllocationGuard;

/** A block of the given length whose every sample is its mark plus its channel. */
juce::AudioBuffer<float> markedBlock (int channels, int length, float mark)
{
    juce::AudioBuffer<float> block (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (block.getWritePointer (ch), mark + (float) ch, length);
    return block;
}

// Kept and handed back oldest first around the ring, as long as each was, without touching the
// heap; a block longer than prepared, or one past the room, is refused; extra channels are dropped.
TEST (SkippedBlocks, BlocksComeBackOldestFirstAsTheyWereUntilTheRoomIsFull)
{
    SkippedBlocks skipped;
    constexpr int longest = 256;
    skipped.prepare (2, longest, 48000.0);
    const int room = (int) std::ceil (SkippedBlocks::keptSeconds * 48000.0 / longest);
    std::vector<juce::AudioBuffer<float>> blocks;
    for (int i = 0; i < 3 * room; ++i)
        blocks.push_back (markedBlock (3, 1 + (i * 37) % longest, (float) (10 * i)));
    const auto tooLong = markedBlock (2, longest + 1, 1.0f);

    Guard::resetViolations();
    int next = 0, kept = 0, samples = 0;
    {
        const Guard::ScopedRealTimeSection realTime;
        // Filled, half emptied and filled again: the ring wraps.
        for (int round = 0; round < 2; ++round)
        {
            while (skipped.keep (blocks[(size_t) kept]))
                samples += blocks[(size_t) kept++].getNumSamples();
            EXPECT_FALSE (skipped.keep (tooLong));
            for (int i = 0; i < room / 2; ++i, ++next)
            {
                ASSERT_EQ (skipped.getNumSamplesKept(), samples);
                auto& oldest = skipped.oldest();
                ASSERT_EQ (oldest.getNumChannels(), 2);
                ASSERT_EQ (oldest.getNumSamples(), blocks[(size_t) next].getNumSamples()) << "block " << next;
                for (int ch = 0; ch < 2; ++ch)
                    ASSERT_EQ (oldest.getSample (ch, oldest.getNumSamples() - 1), (float) (10 * next + ch)) << "block " << next;
                samples -= oldest.getNumSamples();
                skipped.dropOldest();
            }
        }
    }
    EXPECT_EQ (Guard::getViolations(), 0) << Guard::getReport();
    EXPECT_EQ (kept, room + room / 2);
    EXPECT_EQ (next, 2 * (room / 2));

    skipped.prepare (2, longest, 48000.0);
    EXPECT_TRUE (skipped.isEmpty()) << "a new preparation forgets what was kept";
    EXPECT_EQ (skipped.getNumSamplesKept(), 0);
}

// Long blocks still leave room for a few, whatever the span they make.
TEST (SkippedBlocks, LongBlocksLeaveRoomForAFew)
{
    SkippedBlocks skipped;
    skipped.prepare (2, 8192, 44100.0);
    const auto block = markedBlock (2, 8192, 0.0f);
    int kept = 0;
    while (skipped.keep (block))
        ++kept;
    EXPECT_EQ (kept, SkippedBlocks::fewestBlocks);
}

} // namespace skipped_blocks_tests
