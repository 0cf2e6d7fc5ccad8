/*
 * Renders a ramp through the warping source block by block and reads the result back as positions:
 * an output sample divided by scale is the input frame that was heard. Warped holds the input, the
 * source and one block buffer, and most tests change speed, mode, position or scratch between its
 * blocks, then check the samples and the reported position. Changes are checked after at least one
 * block unless the test concerns the immediate answer. The last test samples the glide curve
 * directly, with no audio.
 */
#include "ombra/warp/WarpingAudioSource.h"

#include "tests/ombra/sources/SourceFixtures.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

namespace warping_audio_source_test
{

constexpr double rate = 48000.0;
constexpr int block = 128;
constexpr float scale = 1.0e-6f; // the fixture ramp: a sample's value is its position x 1e-6

using RampSource = source_fixtures::ReversibleRampSource;

/** A cursor without played ranges: it moves by what it is advanced. */
struct CountingCursor : ombra::AudioCursor
{
    juce::int64 advance (int n) override { return at += n; }
    juce::int64 setPosition (juce::int64 p) override { return at = p; }
    juce::int64 reset() override { return at; }
    bool isEmpty() override { return false; }
    juce::int64 at = 0;
};

struct Warped
{
    // The glide time is zero, so a test that wants a gradual speed change must set its own.
    explicit Warped (bool withElastique, int mode) : warping (withElastique)
    {
        warping.setWarpingMode (mode);
        warping.setGlideTime (0.0);
        warping.prepareToPlay (block, rate);
        warping.setSource (&input);
    }

    // Collects channel 0 only, blocks x 128 samples in a row, so index k is the k-th frame since
    // this call. The vector allocates, which rules this method out inside a real-time section.
    std::vector<float> render (int blocks)
    {
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b)
        {
            renderBlock();
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
        }
        return out;
    }

    /** As the pad's processor does: the cursor is set around the block. */
    void renderBlock()
    {
        warping.setAudioCursor (cursor);
        warping.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, block));
        warping.setAudioCursor (nullptr);
    }

    RampSource input { 1 << 30 };
    // Declared after input, so it is destroyed first, while the source it was given still exists.
    ombra::WarpingAudioSource warping;
    // Null unless a test sets it; the pointed-to cursor belongs to the test.
    ombra::AudioCursor* cursor = nullptr;
    juce::AudioBuffer<float> buffer { 2, block };
};

TEST (WarpingAudioSource, WithoutInputBlocksAreSilentAndTheModeStillApplies)
{
    ombra::WarpingAudioSource warping (true);
    warping.prepareToPlay (block, rate);
    juce::AudioBuffer<float> buffer (2, block);
    // One sample is made non-zero so that silence afterwards proves the block was cleared and not
    // merely left alone.
    buffer.setSample (0, 5, 1.0f);
    warping.setWarpingMode (1);
    warping.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, block));
    EXPECT_EQ (buffer.getMagnitude (0, block), 0.0f);
    EXPECT_TRUE (warping.isPureTimeStretch());
    EXPECT_EQ (warping.getWarpingMode(), 1);

    warping.setWarpingMode (0);
    warping.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, block));
    EXPECT_FALSE (warping.isPureTimeStretch());
}

TEST (WarpingAudioSource, ResamplingAtSpeedOnePlaysTheInputAndItsPosition)
{
    Warped warped (false, 0);
    const auto out = warped.render (4);
    for (size_t k = 0; k < out.size(); ++k)
        ASSERT_NEAR (out[k] / scale, (float) k, 1e-3f) << k;
    // A lower bound, because the resampler may have read some frames beyond the 512 it has played.
    EXPECT_GE (warped.warping.getNextReadPosition(), 4 * block);
}

TEST (WarpingAudioSource, ANegativeSpeedTurnsTheInputAndReseeksWhereItWas)
{
    Warped warped (false, 0);
    warped.render (8);
    const auto turnedAt = warped.warping.getNextReadPosition();
    warped.warping.setSpeed (-1.0);
    const auto out = warped.render (4);

    EXPECT_TRUE (warped.input.isReversed());
    EXPECT_TRUE (warped.warping.isReversed());
    // Compares from the second block on, since the first can still begin with frames read ahead
    // while playing forwards.
    EXPECT_LT (out.back(), out[(size_t) block]);
    EXPECT_LT (warped.warping.getNextReadPosition(), turnedAt);
    EXPECT_LT (warped.warping.getEffectiveSpeed(), 0.0f);
}

TEST (WarpingAudioSource, StretchingFollowsTheCursorWithTheInputConsumed)
{
    Warped warped (true, 1);
    CountingCursor cursor;
    warped.cursor = &cursor;
    warped.warping.setSpeed (0.5);
    // The cast binds before the division: 48000 / 128 = 375 blocks, exactly one second.
    const int blocks = (int) rate / block;
    const auto out = warped.render (blocks);

    EXPECT_TRUE (warped.warping.isPureTimeStretch());
    // Half speed over 48000 output frames should consume about 24000 input frames, give or take
    // 2400.
    EXPECT_NEAR ((double) warped.warping.getNextReadPosition(), 0.5 * blocks * block, 0.05 * blocks * block);
    EXPECT_GT (*std::max_element (out.begin(), out.end()) / scale, 1000.0f);

    Warped cursorless (true, 1);
    cursorless.render (4);
    // With no cursor set, stretching leaves the reported position at zero even after four blocks.
    EXPECT_EQ (cursorless.warping.getNextReadPosition(), 0);
}

TEST (WarpingAudioSource, ARequestedPositionIsSoughtAtTheNextBlock)
{
    Warped warped (false, 0);
    warped.render (2);
    warped.warping.setNextReadPosition (10000);
    EXPECT_EQ (warped.warping.getNextReadPosition(), 10000);
    // The resampler plays out the few frames it had read ahead, then the new position.
    const auto out = warped.render (1);
    // Without read-ahead the last sample would sit at 10000 + 127 = 10127; if it reads 10123, four
    // older frames came first and lookAhead is 4.
    const auto lookAhead = (int) std::lround (10000 + block - 1 - out.back() / scale);
    EXPECT_GE (lookAhead, 0);
    EXPECT_LE (lookAhead, 6);
}

// A stopped owner renders no block, so its stop and its next start reach the source together: the
// start still begins with nothing of what the resampler held from the last play.
TEST (WarpingAudioSource, AStopAndAStartBetweenTwoBlocksPlayAsTheFirstStartDid)
{
    Warped warped (false, 0);
    warped.warping.setPlaying (true);
    const auto first = warped.render (2);
    // Moves play on to frame 512, so anything left over from here would differ clearly from the
    // ramp's start.
    warped.render (2);

    warped.warping.setPlaying (false);
    warped.warping.setNextReadPosition (0);
    warped.warping.setPlaying (true);
    const auto again = warped.render (2);
    for (size_t k = 0; k < first.size(); ++k)
        ASSERT_NEAR (again[k] / scale, first[k] / scale, 1e-3f) << k;
}

TEST (WarpingAudioSource, ANewRateRescalesThePosition)
{
    Warped warped (false, 0);
    warped.warping.setNextReadPosition (48000);
    warped.render (1);
    // Read after a block, so the value includes any read-ahead, and that part must double as well.
    const auto before = warped.warping.getNextReadPosition();
    warped.warping.prepareToPlay (block, 96000.0);
    EXPECT_EQ (warped.warping.getNextReadPosition(), 2 * before);
}

TEST (WarpingAudioSource, RendersWithoutAllocatingWhileSpeedModeAndScratchChange)
{
    Warped warped (true, 1);
    CountingCursor cursor;
    warped.cursor = &cursor;
    // Warms up first, so allocations made by the first blocks are not counted; the counter is
    // reset only after this.
    warped.render (50);
    test_support::AllocationGuard::resetViolations();
    {
        test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (int b = 0; b < 400; ++b)
        {
            // The speed flips every 40 blocks and the mode every 100, so the changes meet in
            // different combinations: block 120 has -1.3 with mode 1, block 200 has -1.3 with mode
            // 0.
            warped.warping.setSpeed ((b / 40) % 2 == 0 ? 0.8 : -1.3);
            warped.warping.setWarpingMode ((b / 100) % 2);
            if (b == 250)
                warped.warping.beginScratch (true, false);
            warped.renderBlock();
        }
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
}

TEST (WarpingAudioSource, AScratchGlideTurnsThroughStandstillAndEndsBackwards)
{
    Warped warped (false, 0);
    warped.warping.setGlideTime (50.0);
    warped.warping.setNextReadPosition (100000); // far from the clip's start, where it falls silent
    warped.render (20);
    const auto before = warped.warping.getNextReadPosition();

    // The scratch begins before the new speed is set, so the turn from 1 to -1 happens as a
    // scratch glide.
    warped.warping.beginScratch (true, false);
    warped.warping.setSpeed (-1.0);
    const auto out = warped.render (30); // 80 ms: the 50 ms glide and more

    EXPECT_TRUE (warped.input.isReversed());
    // 50 ms is 2400 frames, the distance a whole glide at full forward speed would cover; turning
    // within it must end short of that.
    EXPECT_LT (warped.warping.getNextReadPosition(), before + 2400);
    EXPECT_NEAR (warped.warping.getEffectiveSpeed(), -1.0f, 0.05f);
    EXPECT_LT (out.back(), out[out.size() - block]); // descending: playing backwards
    EXPECT_FALSE (warped.warping.isPureTimeStretch());

    warped.warping.endScratch (true);
    warped.render (2);
    EXPECT_EQ (warped.warping.getGlideTime(), 50.0);
}

TEST (ParabolicGlide, FallsThroughZeroOvershootsAndEndsAtTheTarget)
{
    ombra::ParabolicGlide glide;
    // The values expected below fit 1 - 8x + 6x² with x = i / 100: it starts at 1, is lowest at x
    // = 2/3 with -5/3, and reaches -1 at x = 1.
    glide.setup (1.0, -1.0, 100.0, 100);
    ASSERT_GE (glide.getSampleCount(), 101);

    int zeroAt = -1, lowestAt = 0;
    for (int i = 0; i < glide.getSampleCount(); ++i)
    {
        // Tests for exactly zero, so the curve must contain a true standstill sample; a mere jump
        // from positive to negative would leave zeroAt at -1 and fail.
        if (zeroAt < 0 && glide.getSample (i) == 0.0)
            zeroAt = i;
        if (glide.getSample (i) < glide.getSample (lowestAt))
            lowestAt = i;
    }

    EXPECT_NEAR (zeroAt, 14, 1);
    EXPECT_NEAR (lowestAt, 67, 1);
    EXPECT_NEAR (glide.getSample (lowestAt), -5.0 / 3.0, 1e-3);
    // The curve climbs about 0.04 per sample at its end, so the tolerance allows roughly one
    // sample of offset.
    EXPECT_NEAR (glide.getSample (glide.getSampleCount() - 1), -1.0, 0.05);
    EXPECT_GE (glide.getSignChanges(), 1);
}

} // namespace warping_audio_source_test
