/*
 * Checks the ring buffer's two read positions, one moving forward from the oldest unread sample
 * and one moving back from the newest. The ring holds eight frames and is fed with consecutive
 * numbers, so the values read tell which part of the stream was kept, lost or reversed. The tests
 * write more than fits, peek, switch the read direction and clear the positions, and compare the
 * counts with the samples that come out.
 */
#include "fx/audio/RingBuffer.h"

#include <gtest/gtest.h>


namespace
{

/** A one-channel ring fed with the stream 0, 1, 2... so every sample names its place in the stream. */
struct Ring
{
    audio::RingBuffer<float> ring;
    // Never set back, not even when the ring's positions are cleared, so a number occurs once in
    // the whole test.
    int next = 0;

    Ring() { ring.setSize (1, 8); }

    void write (int frames)
    {
        juce::AudioBuffer<float> block (1, frames);
        for (int i = 0; i < frames; ++i)
            block.setSample (0, i, (float) next++);
        audio::ProcessBuffer<float> view;
        view.view (block);
        ring.write (view, frames);
    }

    std::vector<float> read (int frames, bool advance, bool backward = false)
    {
        // The stream has no negative numbers, so a frame the ring did not fill stays visible as
        // -1.
        std::vector<float> out ((size_t) frames, -1.0f);
        float* channels[] = { out.data() };
        backward ? ring.readBackward (channels, frames, advance) : ring.read (channels, frames, advance);
        return out;
    }
};

using V = std::vector<float>;
// GoogleTest builds a new fixture for each test, so each one starts with an empty ring and the
// stream at 0.
struct RingReaders : Ring, testing::Test
{
};

TEST_F (RingReaders, AnOvertakenForwardReaderStartsAgainAtTheOldestSampleHeld)
{
    write (5);
    EXPECT_EQ (read (3, true), (V { 0, 1, 2 }));
    EXPECT_EQ (ring.getForwardCount(), 2);
    write (5);   // 2 + 5 unread fit in 8: nothing is lost
    EXPECT_EQ (ring.getForwardCount(), 7);
    EXPECT_EQ (read (7, true), (V { 3, 4, 5, 6, 7, 8, 9 }));

    Ring fresh;
    fresh.write (5);
    fresh.write (5);   // 10 unread in 8: the reader was overtaken
    // Ten frames went into eight places, so 0 and 1 are overwritten. The count is held at 8 and
    // reading resumes at 2.
    EXPECT_EQ (fresh.ring.getForwardCount(), 8);
    EXPECT_EQ (fresh.ring.getReverseCount(), 8);
    EXPECT_EQ (fresh.read (8, true), (V { 2, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_EQ (fresh.ring.getForwardCount(), 0);
}

TEST_F (RingReaders, PeekingTheLatestMovesNothingAndTheReverseReaderFollowsTheWriter)
{
    write (3);
    write (4);
    juce::AudioBuffer<float> out (1, 5);
    // The ring holds 0 to 6, so the latest five are 2 to 6, delivered oldest first.
    EXPECT_EQ (ring.peekLatest (out, 5), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (out.getSample (0, i), (float) (2 + i));
    EXPECT_EQ (ring.peekLatest (out, 5), 5) << "again the same";
    EXPECT_EQ (out.getSample (0, 4), 6.0f);
    EXPECT_EQ (ring.getReverseCount(), 7);
    EXPECT_EQ (ring.peekLatest (out, 50), 5) << "no more than the destination takes";
}

TEST_F (RingReaders, ABackwardReaderThatTrustsItsCountNeverPassesTheOldestSample)
{
    write (6);
    ring.setReverseMode (true);
    std::vector<float> seen;
    // Ends because a read that advances lowers the count: six readable frames go as a read of 4
    // and then one of 2.
    while (ring.getReadableCount() > 0)
    {
        const auto n = std::min (4, ring.getReadableCount());
        const auto block = read (n, true);
        seen.insert (seen.end(), block.begin(), block.end());
    }
    EXPECT_EQ (seen, (V { 5, 4, 3, 2, 1, 0 })) << "newest first, down to the first sample written";
}

TEST_F (RingReaders, TheReverseCountNeverClaimsMoreThanTheRingHolds)
{
    // The forward reader keeps up, so it is never overtaken; the reverse one reads nothing.
    for (int i = 0; i < 5; ++i)
    {
        write (4);
        read (4, true);
    }
    EXPECT_EQ (ring.getReverseCount(), 8) << "20 written, 8 held";
    ring.setReverseMode (true);
    EXPECT_EQ (read (ring.getReadableCount(), true), (V { 19, 18, 17, 16, 15, 14, 13, 12 }));
}

TEST_F (RingReaders, ClearingPositionsEmptiesBothReaders)
{
    write (7);
    ring.clearPositions();
    EXPECT_EQ (ring.getForwardCount() + ring.getReverseCount() + ring.getNumFrames(), 0);
    write (2);
    // The stream continues at 7. Getting 7 and 8 shows that reading resumes at the first frame
    // written after the clearing.
    EXPECT_EQ (read (2, true), (V { 7, 8 }));
}

} // namespace
