/*
 * Checks variable-speed playback at three levels: the audio source with its clearing and source
 * switching, the chunk-based method beneath it, and the speed ramp and gain curves on their own.
 * Most tests feed a signal whose samples reveal what was read: a ramp turns output back into a
 * read position, a constant level shows the gain alone. The method tests instead run two equal
 * instances side by side, each with its own input, and compare their output.
 */
#include "ombra/sources/MediaSource.h"
#include "ombra/warp/ScratchAudioSource.h"

#include "tests/ombra/sources/SourceFixtures.h"
#include "tests/ombra/warp/GeneratedSignals.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

namespace scratch_audio_source_test
{

using warp_test::GeneratedSource;

constexpr double rate = 44100.0;
constexpr int block = 256;
constexpr double rampScale = 1.0e-4; // the ramp's value at frame f is f x 1e-4

/** A scratch source over a generated signal; render collects channel 0 block by block. */
struct Scratched
{
    explicit Scratched (GeneratedSource::Kind kind, double parameter = rampScale) : input (kind, parameter, rate)
    {
        scratch.prepareToPlay (block, rate);
    }

    // Renders whole blocks, so the result is rounded up to a multiple of block: 300 frames asked
    // for give 512.
    std::vector<float> render (int frames)
    {
        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, block);
        for (int done = 0; done < frames; done += block)
        {
            scratch.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, block));
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
            // The generated input writes the same value to both channels, so their maxima must
            // agree in every block.
            EXPECT_EQ (juce::FloatVectorOperations::findMaximum (buffer.getReadPointer (0), block),
                       juce::FloatVectorOperations::findMaximum (buffer.getReadPointer (1), block));
        }
        return out;
    }

    // Declared before scratch, which takes its address: it is constructed first and destroyed
    // last.
    GeneratedSource input;
    ombra::ScratchAudioSource scratch { &input, false };
};

TEST (ScratchAudioSource, SpeedOneReproducesTheInputSampleForSample)
{
    Scratched scratched (GeneratedSource::Kind::ramp);
    const auto out = scratched.render (4 * block);
    // The tolerance is a hundredth of the ramp's step per frame, so reading even one frame early
    // or late fails.
    for (size_t k = 0; k < out.size(); ++k)
        ASSERT_NEAR (out[k], scratched.input.valueAt ((juce::int64) k), 1e-6f) << k;
}

TEST (ScratchAudioSource, FollowsASpeedRampFromOneToTwo)
{
    Scratched scratched (GeneratedSource::Kind::ramp);
    scratched.scratch.setSpeedGainFunction (1); // gain 1 above speed 0.1: the output is the position read
    scratched.render (block);
    // Discards the distance of the block just rendered, so that the reading at the end covers only
    // the 8192 frames that follow.
    scratched.scratch.takeMovedDistance();
    scratched.scratch.setTargetSpeed (2.0f, 100.0f);
    const auto out = scratched.render (8192);

    // The speed over 256 frames from the positions read, against the ramp's: 1 at its start,
    // rising linearly, 2 from 4410 frames (100 ms) on.
    const auto expectedPosition = [] (double t) {
        // The integral of the speed 1 + t / 4410. At t = 4410 the first branch gives 4410 + 2205 =
        // 6615, which is the 1.5 x 4410 the second starts from; at 8192 the position is 6615 + 2 x
        // 3782 = 14179.
        constexpr double rampEnd = 4410.0;
        return t <= rampEnd ? t + t * t / (2.0 * rampEnd) : rampEnd * 1.5 + 2.0 * (t - rampEnd);
    };
    constexpr int window = 256;
    for (int k = 0; k + window < (int) out.size(); k += window / 2)
    {
        // Differences cancel the position where the output began. At speed 2 the ramp climbs
        // 0.0512 over a window, which is 512 frames read for 256 rendered. Windows overlap by
        // half.
        const double speed = (out[(size_t) (k + window)] - out[(size_t) k]) / rampScale / window;
        const double expected = (expectedPosition (k + window) - expectedPosition (k)) / window;
        EXPECT_NEAR (speed, expected, 0.02) << "frame " << k;
    }

    EXPECT_NEAR (scratched.scratch.takeMovedDistance(), expectedPosition (8192), 0.5);
    // Compared exactly: the ramp has to end on its target, not merely close to it.
    EXPECT_EQ (scratched.scratch.getCurrentSpeed(), 2.0f);
}

TEST (ScratchAudioSource, AStandstillHoldsTheLastFrameAndFadesToSilenceWithoutAClick)
{
    Scratched scratched (GeneratedSource::Kind::ramp);
    // A constant 0.5 whatever frame is read, so any change in the output comes from the gain and
    // not from the read position.
    struct Level : juce::AudioSource
    {
        void prepareToPlay (int, double) override {}
        void releaseResources() override {}
        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
        {
            for (int c = 0; c < info.buffer->getNumChannels(); ++c)
                juce::FloatVectorOperations::fill (info.buffer->getWritePointer (c, info.startSample), 0.5f, info.numSamples);
        }
    } level;
    scratched.scratch.setSource (&level, false);
    // This curve has gain 1 at speed 1, so the block rendered next leaves the output at 0.5 before
    // the stop.
    scratched.scratch.setSpeedGainFunction (4);
    scratched.render (block);
    scratched.scratch.setTargetSpeed (0.0f, 0.0f);
    const auto out = scratched.render (block);

    // Allows the steepest step of a linear fade from 0.5 to 0 over one chunk: 0.0625 a frame with
    // 8-frame chunks.
    for (size_t k = 1; k < out.size(); ++k)
        EXPECT_LE (std::abs (out[k] - out[k - 1]), 0.5f / ombra::ScratchMethod::chunkFrames + 1e-6f) << k;
    // The first frame may already be one fade step down, at 0.4375, hence the tolerance just above
    // 0.0625.
    EXPECT_NEAR (out.front(), 0.5f, 0.07f);
    EXPECT_EQ (out.back(), 0.0f);
}

TEST (ScratchAudioSource, SpeedsAboveTwentyAreHeldAtTwentyAndTheHistoryHolds)
{
    Scratched scratched (GeneratedSource::Kind::ramp);
    scratched.scratch.setTargetSpeed (25.0f, 0.0f);
    // With a time of 0 the speed jumps at once, so the limit shows before any block is rendered.
    EXPECT_EQ (scratched.scratch.getCurrentSpeed(), 20.0f);
    scratched.scratch.setSpeedGainFunction (1);
    scratched.render (4096);
    // Counts the frames fetched from the input, which need not equal those played; the wide
    // tolerance leaves room for that. The moved distance below has to match 81920 to within one
    // frame.
    EXPECT_NEAR ((double) scratched.input.framesPulled, 20.0 * 4096, 400.0);
    EXPECT_NEAR (scratched.scratch.takeMovedDistance(), 20.0 * 4096, 1.0);
}

TEST (ScratchAudioSource, WithoutSourceOrPreparationBlocksAreCleared)
{
    juce::AudioBuffer<float> buffer (2, block);
    // The first pass has a source but no preparation, the second is prepared but has a null
    // source.
    for (auto prepare : { false, true })
    {
        GeneratedSource input (GeneratedSource::Kind::sine);
        ombra::ScratchAudioSource scratch (prepare ? nullptr : &input, false);
        if (prepare)
            scratch.prepareToPlay (block, rate);
        buffer.applyGain (0.0f);
        // A lone non-zero sample, in the second channel, shows up a call that returns without
        // clearing the buffer.
        buffer.setSample (1, 3, 1.0f);
        scratch.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, block));
        EXPECT_EQ (buffer.getMagnitude (0, block), 0.0f);
    }
}

TEST (ScratchAudioSource, ReadsTheAlternativeSourceWhileToldAndBlocksLongerThanPrepared)
{
    Scratched scratched (GeneratedSource::Kind::ramp);
    // The negative scale makes the sign of the output tell which source was read.
    GeneratedSource alternative (GeneratedSource::Kind::ramp, -rampScale);
    scratched.scratch.setAlternativeSource (&alternative, false);
    scratched.scratch.useAlternative (true);

    juce::AudioBuffer<float> longBlock (2, 5 * block);
    scratched.scratch.getNextAudioBlock (juce::AudioSourceChannelInfo (&longBlock, 0, 5 * block));
    // At least the 1280 frames of the block must be pulled; more is accepted, as the method may
    // read ahead.
    EXPECT_EQ (alternative.framesPulled >= 5 * block, true);
    EXPECT_EQ (scratched.input.framesPulled, 0);
    // The last frame is checked because the block is five times the prepared length, so its tail
    // must be filled too.
    EXPECT_LT (longBlock.getSample (0, 5 * block - 1), 0.0f);
}

TEST (ScratchAudioSource, RendersWithoutAllocatingWhileTheSpeedMoves)
{
    Scratched scratched (GeneratedSource::Kind::sine, 440.0);
    // Rendered before the guarded section, so that one-time work of the first block is not
    // counted. The loop calls the source directly, because render grows a vector.
    scratched.render (block);
    juce::AudioBuffer<float> buffer (2, block);
    test_support::AllocationGuard::resetViolations();
    {
        test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (int b = 0; b < 400; ++b)
        {
            // Targets run from 0 to 22, through standstill and past the limit of 20. A 20 ms ramp
            // lasts 882 frames, so each new target arrives while the last ramp is still under way.
            scratched.scratch.setTargetSpeed ((float) (b % 23), 20.0f);
            scratched.scratch.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, block));
        }
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
}

TEST (ScratchMethod, BlocksOfAnyLengthGiveTheFramesOfEightFrameChunks)
{
    // Through steady speed 1, ramps away and back, and jumps (the gain ramps too): the method run in
    // whole blocks must give exactly what it gives called chunk by chunk, whatever the block.
    struct Change { int block; float speed, ms; };
    const Change changes[] = { { 10, 1.37f, 5.0f }, { 20, 1.0f, 3.0f }, { 30, 0.5f, 0.0f }, { 35, 1.0f, 0.0f } };

    for (int channels : { 1, 2 })
        for (int blockFrames : { 7, 128, 161, 512 })
        {
            // Each method needs its own input, because pulling a block advances the source's frame
            // count.
            GeneratedSource wholeInput (GeneratedSource::Kind::sine, 997.0), chunkedInput (GeneratedSource::Kind::sine, 997.0);
            ombra::ScratchMethod whole (channels), chunked (channels);
            whole.setSource (&wholeInput, true);
            chunked.setSource (&chunkedInput, true);
            std::vector<float> wholeOut ((size_t) (blockFrames * channels)), chunkedOut (wholeOut.size());

            for (int b = 0; b < 50; ++b)
            {
                for (const auto& c : changes)
                    if (c.block == b)
                        for (auto* method : { &whole, &chunked })
                            method->setTargetSpeed (c.speed, c.ms);

                // Both methods have received the same speed change by now, so it falls on the same
                // frame for each. Samples are interleaved, hence the offset of done x channels
                // below.
                whole.process (wholeOut.data(), blockFrames);
                for (int done = 0; done < blockFrames; done += ombra::ScratchMethod::chunkFrames)
                    chunked.process (chunkedOut.data() + done * channels,
                                     std::min (ombra::ScratchMethod::chunkFrames, blockFrames - done));

                // Exact equality: a rounding difference in position or gain fails too, and would
                // otherwise carry into later blocks.
                ASSERT_EQ (wholeOut, chunkedOut) << channels << " channels, blocks of " << blockFrames << ", block " << b;
            }

            EXPECT_EQ (whole.takeMovedDistance(), chunked.takeMovedDistance());
        }
}

TEST (ScratchMethod, AClipStartedWithItsLoopOnSoundsTheSameReadInBlocksOrInChunks)
{
    // A pad starts its clip at the loop's start with the loop switched on: the clip's own fade-in
    // runs, the loop's is left out of that first pass. Read in whole blocks at speed 1, the chain
    // below must give what it gives read in 8-frame chunks, through the first pass and the wraps.
    constexpr double clipRate = 1000.0;   // loop ranges in ms are then in frames
    constexpr int loopFrames = 600;

    for (int blockFrames : { 128, 133, 512 })
    {
        auto makeClip = [] {
            auto clip = std::make_unique<ombra::MediaSource> (new ombra::ExtendedAudioFormatReader (
                new source_fixtures::RampReader (100000, clipRate), true, 1, false));
            clip->prepareToPlay (4096, clipRate);
            clip->setLoopRange (0.0, loopFrames);
            clip->setNextReadPosition (0);
            clip->startLooping();
            return clip;
        };
        auto wholeInput = makeClip(), chunkedInput = makeClip();
        ombra::ScratchMethod whole (2), chunked (2);
        whole.setSource (wholeInput.get(), true);
        chunked.setSource (chunkedInput.get(), true);
        std::vector<float> wholeOut ((size_t) (2 * blockFrames)), chunkedOut (wholeOut.size());

        // Three loop lengths take in the first pass and the wraps at 600 and 1200. With 128-frame
        // blocks frame 600 lies on a chunk edge (4 x 128 + 11 x 8); with 133 it falls inside a
        // chunk (4 x 133 + 68).
        for (int done = 0; done < 3 * loopFrames; done += blockFrames)
        {
            whole.process (wholeOut.data(), blockFrames);
            for (int k = 0; k < blockFrames; k += ombra::ScratchMethod::chunkFrames)
                chunked.process (chunkedOut.data() + 2 * k, std::min (ombra::ScratchMethod::chunkFrames, blockFrames - k));

            // The fades' gains may round differently over pieces of other lengths.
            for (size_t i = 0; i < wholeOut.size(); ++i)
                ASSERT_NEAR (wholeOut[i], chunkedOut[i], 1.0e-9f) << "blocks of " << blockFrames << ", frame " << done + (int) i / 2;
        }
    }
}

TEST (ScratchGain, SpeedGainCurves)
{
    struct Case { int index; double speed; float gain; };
    // The points tell the curves apart: at speed 0.05 curve 1 gives 0.5 and curve 3 its cube,
    // 0.125, while curve 4 still equals the speed at 1.5 but has flattened to 1.9162 at 4.
    const Case cases[] = {
        { 0, 0.5, 0.5f }, { 0, 2.0, 1.3238f }, { 1, 0.05, 0.5f }, { 1, 3.0, 1.0f },
        { 2, 0.5, 0.7404f }, { 2, 1.0, 1.0f }, { 3, 0.05, 0.125f }, { 3, 0.5, 1.0f },
        { 4, 1.0, 1.0f }, { 4, 1.5, 1.5f }, { 4, 4.0, 1.9162f }, { 4, 20.0, 2.5908f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (ombra::ScratchGain::getFunction (c.index)->gain (c.speed), c.gain, 1e-4f) << c.index << " " << c.speed;

    // Valid indices are 0 to 4; one past the end yields null, so callers must check before using
    // the result.
    EXPECT_EQ (ombra::ScratchGain::getFunction (5), nullptr);
}

TEST (Scratch, RampsChunkByChunkAndJumpsWithoutATime)
{
    ombra::Scratch scratch;
    scratch.setSampleRate (44100);
    scratch.setTargetSpeed (2.0f, 0.0f);
    EXPECT_EQ (scratch.getCurrentSpeed(), 2.0f);

    // Jumps back to 1 so that the timed ramp starts from a known speed.
    scratch.setTargetSpeed (1.0f, 0.0f);
    scratch.setTargetSpeed (2.0f, 100.0f);
    float last = scratch.getCurrentSpeed();
    int frames = 0;
    // The limit of 5000 ends the loop should the ramp never reach its target; the check after it
    // then fails.
    for (; frames < 5000 && scratch.getCurrentSpeed() < 2.0f; frames += 8)
    {
        scratch.advance (8);
        EXPECT_GE (scratch.getCurrentSpeed(), last);
        last = scratch.getCurrentSpeed();
    }
    // The chunk that reached the target started within the ramp's 4410 frames.
    EXPECT_EQ (scratch.getCurrentSpeed(), 2.0f);
    // frames already includes the chunk that reached the target, so frames - 8 is where that chunk
    // began. Of the multiples of 8, only 4408 meets both bounds.
    EXPECT_LE (frames - 8, 4410);
    EXPECT_GT (frames - 8, 4400);
}

} // namespace scratch_audio_source_test
