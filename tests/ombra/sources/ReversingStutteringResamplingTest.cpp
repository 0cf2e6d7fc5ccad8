/*
 * Plays a ramp, whose sample values give away their position, through the reversing adapter, the
 * stuttering source and the resampler, so that a wrong order or offset shows up as a wrong value.
 * The tests position a source, pull blocks and compare the buffer and the reported positions with
 * worked-out ones. The raw ramp pointers are kept to look at the wrapped source's own position or
 * length; nothing here deletes them.
 */
#include "ombra/sources/PositionableResamplingAudioSource.h"
#include "ombra/sources/ReversibleAudioSourceAdapter.h"
#include "ombra/sources/StutteringAudioSource.h"
#include "tests/ombra/sources/SourceFixtures.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

namespace reversing_stuttering_resampling_test
{

using source_fixtures::rampSample;

TEST (ReversibleAudioSourceAdapter, BackwardsBlockHoldsTheSamplesBelowThePositionReversed)
{
    auto* ramp = new source_fixtures::RampSource (100000);
    ombra::ReversibleAudioSourceAdapter adapter (ramp, true);
    adapter.setNextReadPosition (10000);
    adapter.setReversed (true);
    juce::AudioBuffer<float> buffer (2, 600);
    adapter.getNextAudioBlock ({ &buffer, 50, 512 });

    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (buffer.getSample (1, 50 + i), rampSample (9999 - i, 1, ramp->length)) << i;

    // 10000 - 512. The position marks the gap between two samples, so backwards play would go on
    // with 9487 and forwards play from here begins with 9488.
    EXPECT_EQ (adapter.getNextReadPosition(), 9488);

    adapter.setReversed (false);
    adapter.getNextAudioBlock ({ &buffer, 0, 4 });
    EXPECT_EQ (buffer.getSample (0, 0), rampSample (9488, 0, ramp->length)) << "forwards again from where it turned";
    EXPECT_EQ (adapter.getNextReadPosition(), 9492);
}

struct StutterFixture : ::testing::Test
{
    source_fixtures::ReversibleRampSource* ramp = new source_fixtures::ReversibleRampSource (1000000);
    ombra::StutteringAudioSource stutter { ramp, true };
    juce::AudioBuffer<float> buffer { 2, 512 };

    void renderBlock (int n = 512) { stutter.getNextAudioBlock ({ &buffer, 0, n }); }

    /** Segment sample k as captured from the position, with its edge fades. */
    float segmentSample (juce::int64 capturedAt, int k, int length) const
    {
        // The 3087-sample segment gets fades of 3087 / 20 = 154 samples: the gain climbs from 0 at
        // k = 0, and falls from 1 at k = 2933 to 1/154 at the last sample. Below 20 samples the
        // division gives 0, hence the checks before dividing by fade.
        const int fade = std::min (256, length / 20);
        float gain = 1.0f;

        if (fade > 0 && k < fade)
            gain = (float) k / (float) fade;
        else if (fade > 0 && k >= length - fade)
            gain = 1.0f - (float) (k - (length - fade)) / (float) fade;

        return rampSample (capturedAt + k, 0, ramp->length) * gain;
    }
};

TEST_F (StutterFixture, SegmentRepeatsAcrossBlocksAndTheSourceWaits)
{
    EXPECT_EQ (stutter.getStutterLength(), 3087);
    stutter.setNextReadPosition (10000);
    EXPECT_TRUE (stutter.startStutter());

    // Six blocks of 512 end at segment sample 3072, leaving 15 of the 3087 for the seventh, which
    // then wraps to sample 0 mid-block.
    for (int block = 0; block < 6; ++block)
        renderBlock();

    renderBlock();

    for (int i = 0; i < 15; ++i)
        ASSERT_FLOAT_EQ (buffer.getSample (0, i), segmentSample (10000, 3072 + i, 3087)) << i;

    for (int i = 15; i < 512; ++i)
        ASSERT_FLOAT_EQ (buffer.getSample (0, i), segmentSample (10000, i - 15, 3087)) << i;

    EXPECT_EQ (stutter.getNextReadPosition(), 10000);
    EXPECT_EQ (ramp->position, 10000) << "the source stays at the capture";

    stutter.stopStutter();
    renderBlock();
    EXPECT_EQ (buffer.getSample (0, 0), rampSample (10000, 0, ramp->length)) << "play resumes from the capture";
}

TEST_F (StutterFixture, RestartingWithoutASeekContinuesTheSegment)
{
    stutter.setNextReadPosition (10000);
    stutter.startStutter();
    renderBlock();
    stutter.stopStutter();
    EXPECT_FALSE (stutter.startStutter()) << "play was not positioned since the capture";
    renderBlock (100);
    // One block of 512 was played before the stop, so the segment goes on at sample 512, past its
    // 154-sample fade-in.
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), segmentSample (10000, 512, 3087));
}

TEST_F (StutterFixture, PreparingKeepsTheDurationAndShortSegmentsAreNotFaded)
{
    stutter.prepareToPlay (512, 48000);
    // 70 ms are 3087 samples at 44100 Hz and 3360 at 48000 Hz: the duration is what stays, the
    // count follows the rate.
    EXPECT_EQ (stutter.getStutterLength(), 3360);
    EXPECT_NEAR (stutter.getStutterLengthMs(), 70.0, 1e-9);

    stutter.setStutterLength (19);
    stutter.setNextReadPosition (5000);
    stutter.startStutter();
    renderBlock (40);

    // 19 / 20 is 0, so there is no fade and the comparison is exact: 40 samples cover two passes
    // and two samples of a third.
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ (buffer.getSample (0, i), rampSample (5000 + i % 19, 0, ramp->length)) << i;
}

TEST_F (StutterFixture, EmptySegmentPlaysSilence)
{
    stutter.setStutterLength (0);
    stutter.startStutter();
    // A stale sample, which the source must overwrite with silence rather than leave alone.
    buffer.setSample (0, 0, 1.0f);
    renderBlock (64);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
}

TEST_F (StutterFixture, StutteringAllocatesNothing)
{
    stutter.prepareToPlay (512, 44100);
    stutter.setNextReadPosition (10000);
    stutter.startStutter();
    renderBlock();
    test_support::AllocationGuard::resetViolations();

    {
        test_support::AllocationGuard::ScopedRealTimeSection realTime;
        stutter.setNextReadPosition (20000);

        for (int i = 0; i < 50; ++i)
            renderBlock();
    }

    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
}

TEST (PositionableResamplingAudioSource, PositionsAndLengthsAreOutputSamples)
{
    auto* ramp = new source_fixtures::RampSource (441000);
    ombra::PositionableResamplingAudioSource resampler (ramp, true, 44100);
    resampler.setNextReadPosition (1000);
    EXPECT_EQ (ramp->position, 1000) << "ratio 1 before preparation";
    EXPECT_EQ (resampler.getTotalLength(), 441000);

    resampler.prepareToPlay (512, 48000);
    resampler.setNextReadPosition (48000);
    // 48000 output samples last one second, which is 44100 source samples; the length scales the
    // other way, 441000 * 48000 / 44100 = 480000.
    EXPECT_EQ (ramp->position, 44100);
    EXPECT_EQ (resampler.getTotalLength(), 480000);
    EXPECT_EQ (resampler.getNextReadPosition(), 48000);
    EXPECT_DOUBLE_EQ (resampler.getPositionSeconds(), 1.0);
    EXPECT_EQ (resampler.sourceToOutputSamples (44100), 48000);
    EXPECT_EQ (resampler.outputToSourceSamples (48000), 44100);
}

TEST (PositionableResamplingAudioSource, ResampledSineMatchesTheReference)
{
    // A 50 Hz sine at 44100 Hz played at 48000 Hz is the same sine sampled at the new rate.
    struct Sine : source_fixtures::RampSource
    {
        Sine() : RampSource (1 << 22) {}
        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
        {
            // The phase comes from the running position, so pulls of differing sizes join without
            // a jump.
            for (int c = 0; c < info.buffer->getNumChannels(); ++c)
                for (int i = 0; i < info.numSamples; ++i)
                    info.buffer->setSample (c, info.startSample + i, value ((double) (position + i) / 44100.0));

            position += info.numSamples;
        }
        static float value (double seconds) { return (float) std::sin (2.0 * juce::MathConstants<double>::pi * 50.0 * seconds); }
    };

    ombra::PositionableResamplingAudioSource resampler (new Sine(), true, 44100);
    resampler.prepareToPlay (128, 48000);
    const auto out = source_fixtures::render (resampler, 48000, 128);

    // The first 1000 samples are not compared. After them 1e-3 leaves no room for a delay: the
    // sine moves by up to 2 * pi * 50 / 48000, about 0.0065, per sample, so being one sample late
    // would fail.
    for (int i = 1000; i < 48000; ++i)
        ASSERT_NEAR (out.getSample (0, i), Sine::value ((double) i / 48000.0), 1e-3f) << i;
}

} // namespace reversing_stuttering_resampling_test
