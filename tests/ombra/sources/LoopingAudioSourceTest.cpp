/*
 * Drives ombra::LoopingAudioSource over a ramp whose sample values depend on the position they
 * were read from, so one comparison checks both where play was and what gain it had. The fixture
 * sets a loop from 1000 to 1400; the tests move the loop or play, render blocks and compare the
 * buffer, the read position or the loop count. State carries over from block to block, so the
 * order of startLooping, seeks and renders is part of what is tested. The last test swaps the ramp
 * for a sine and measures the output's steps instead.
 */
#include "ombra/sources/LoopingAudioSource.h"
#include "tests/ombra/sources/SourceFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace looping_audio_source_test
{

using source_fixtures::rampSample;

// The 400-sample loop is too short for two fades of 220, so they shrink to 200 samples and meet at
// 1200, where the gain is 1. Tests that need full-length fades move the loop end.
struct LoopFixture : ::testing::Test
{
    LoopFixture()
    {
        looper.setLoopStart (1000);
        looper.setLoopEnd (1400);
    }

    // Passed to looper as a raw pointer and not deleted here, so looper owns it. It must stay
    // declared before looper, whose initialiser reads it.
    source_fixtures::ReversibleRampSource* ramp = new source_fixtures::ReversibleRampSource (1000000);
    ombra::LoopingAudioSource looper { ramp, true };
    juce::AudioBuffer<float> buffer { 2, 1024 };

    void renderBlock (int n) { looper.getNextAudioBlock ({ &buffer, 0, n }); }

    /** Samples [from, from + count) of the last block hold the ramp at position(i) times gain(i). */
    void expectSamples (int from, int count, const std::function<juce::int64 (int)>& position,
                        const std::function<float (int)>& gain) const
    {
        // Both functions get i counted from 0 at the start of the checked stretch, not the buffer
        // index. A failing ASSERT_NEAR leaves this helper, not the test that called it.
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 2; ++c)
                ASSERT_NEAR (buffer.getSample (c, from + i), gain (i) * rampSample (position (i), c, ramp->length), 1e-7f)
                    << "sample " << from + i << " channel " << c;
    }
};

float unity (int)
{
    return 1.0f;
}

TEST_F (LoopFixture, ShortLoopFadesOverHalfItsLengthFromTheFirstWrapOn)
{
    looper.startLooping();
    looper.setNextReadPosition (1000);
    renderBlock (400);
    // The pass in which looping was turned on has no fade-in, so 1000 comes out at full gain here
    // and at gain 0 after the wrap below.
    expectSamples (0, 200, [] (int i) { return 1000 + i; }, unity);

    renderBlock (400);
    EXPECT_EQ (looper.getLoopCount(), 1);
    expectSamples (0, 200, [] (int i) { return 1000 + i; }, [] (int i) { return (float) i / 200.0f; });
    expectSamples (200, 200, [] (int i) { return 1200 + i; }, [] (int i) { return 1.0f - (float) i / 200.0f; });
}

TEST_F (LoopFixture, BlockAcrossTheLoopEndFadesOutJumpsAndFadesIn)
{
    looper.startLooping();
    looper.setNextReadPosition (1000);
    renderBlock (300);
    const auto count = looper.getLoopCount();

    renderBlock (256);
    EXPECT_EQ (looper.getLoopCount(), count + 1);
    // Play stands at 1300, halfway down the fade-out from 1200 to 1400, so the gain continues from
    // 0.5 and reaches 0 at the jump.
    expectSamples (0, 100, [] (int i) { return 1300 + i; }, [] (int i) { return 0.5f - 0.5f * (float) i / 100.0f; });
    expectSamples (100, 156, [] (int i) { return 1000 + i; }, [] (int i) { return (float) i / 200.0f; });
    EXPECT_EQ (looper.getNextReadPosition(), 1156);
}

TEST_F (LoopFixture, BackwardsWrapsFromTheLoopStartToItsEnd)
{
    looper.startLooping();
    looper.setNextReadPosition (1300);
    renderBlock (200);
    // From 1300, 100 samples reach the loop end and 100 more lead to 1100. Backwards, the read
    // position lies one above the next sample, so the first one read is 1099 and the first after
    // the wrap is 1399.
    ASSERT_EQ (looper.getNextReadPosition(), 1100);
    looper.setReversed (true);
    const auto count = looper.getLoopCount();

    renderBlock (256);
    EXPECT_EQ (looper.getLoopCount(), count - 1);
    expectSamples (0, 100, [] (int i) { return 1099 - i; }, [] (int i) { return 0.5f - 0.5f * (float) i / 100.0f; });
    expectSamples (100, 156, [] (int i) { return 1399 - i; }, [] (int i) { return (float) i / 200.0f; });
}

TEST_F (LoopFixture, StartingInsideTheLoopSkipsTheFadeInOnce)
{
    looper.setLoopEnd (3000);
    looper.setNextReadPosition (1050);
    looper.startLooping();
    renderBlock (256);
    // With a fade-in, 1050 would have a gain of 50/220.
    expectSamples (0, 256, [] (int i) { return 1050 + i; }, unity);

    looper.setNextReadPosition (1000);
    renderBlock (256);
    expectSamples (0, 220, [] (int i) { return 1000 + i; }, [] (int i) { return (float) i / 220.0f; });
}

TEST_F (LoopFixture, PlayEnteringFromBeforeTheLoopIsNotFaded)
{
    renderBlock (16);
    looper.startLooping();
    looper.setNextReadPosition (900);
    renderBlock (16);
    renderBlock (300);
    // The block starts at 916, outside the loop, and is left unfaded as a whole: neither the entry
    // at 1000 nor the 16 samples from 1200 on, where the fade-out lies, are ramped.
    expectSamples (0, 300, [] (int i) { return 916 + i; }, unity);
    EXPECT_EQ (looper.getNextReadPosition(), 1216);
}

TEST_F (LoopFixture, OutsideTheLoopPlaysThrough)
{
    looper.startLooping();
    looper.setNextReadPosition (5000);
    renderBlock (512);
    expectSamples (0, 512, [] (int i) { return 5000 + i; }, unity);
    EXPECT_EQ (looper.getNextReadPosition(), 5512);
}

TEST_F (LoopFixture, StopLoopingKeepsWrappingUntilASeek)
{
    looper.startLooping();
    looper.setNextReadPosition (1000);
    renderBlock (300);
    looper.stopLooping();
    EXPECT_FALSE (looper.isLooping());
    renderBlock (300);
    // 100 samples run to 1400 and 200 more from 1000, although isLooping() already answers false.
    EXPECT_EQ (looper.getNextReadPosition(), 1200) << "still wrapping";

    looper.setNextReadPosition (1300);
    renderBlock (300);
    EXPECT_EQ (looper.getNextReadPosition(), 1600) << "released by the seek";
}

TEST_F (LoopFixture, ZeroLengthLoopHoldsPlayAtItsStartInSilence)
{
    looper.setLoopEnd (1000);
    looper.startLooping();
    looper.setNextReadPosition (1000);
    renderBlock (256);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
    EXPECT_EQ (looper.getNextReadPosition(), 1000);
}

TEST_F (LoopFixture, ManyWrapsInOneBlockCountEachWrap)
{
    looper.setLoopEnd (1100);
    looper.startLooping();
    looper.setNextReadPosition (1000);
    renderBlock (1000);
    EXPECT_EQ (looper.getLoopCount(), 9);
    // Ten passes of 100 samples need nine jumps: the wrap waits until another sample is wanted, so
    // play rests on the loop end.
    EXPECT_EQ (looper.getNextReadPosition(), 1100);

    // Fades of 50 samples meet in the middle of a pass, the one place where the gain is exactly 1.
    for (int i = 0; i < 1000; i += 100)
        EXPECT_EQ (buffer.getSample (0, i + 50), rampSample (1050, 0, ramp->length)) << i;
}

TEST_F (LoopFixture, JumpAtTheLoopPointStepsNoMoreThanTheSignal)
{
    // A sine whose loop points fall at different phases: without fades the jump would click.
    struct Sine : ombra::ReversibleAudioSource
    {
        void prepareToPlay (int, double) override {}
        void releaseResources() override {}
        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
        {
            for (int c = 0; c < info.buffer->getNumChannels(); ++c)
                for (int i = 0; i < info.numSamples; ++i)
                    info.buffer->setSample (c, info.startSample + i, (float) std::sin (0.05 * (double) (position + i)));

            position += info.numSamples;
        }
        void setNextReadPosition (juce::int64 p) override { position = p; }
        juce::int64 getNextReadPosition() const override { return position; }
        juce::int64 getTotalLength() const override { return 1 << 20; }
        bool isLooping() const override { return false; }
        bool isReversed() const override { return false; }
        void setReversed (bool) override {}
        juce::int64 position = 0;
    };

    // The loop is 2333 samples long, which is 116.65 radians or about 18.57 turns of the sine, so
    // its two ends do not line up.
    ombra::LoopingAudioSource sineLooper (new Sine(), true);
    sineLooper.setLoopStart (1000);
    sineLooper.setLoopEnd (3333);
    sineLooper.startLooping();
    sineLooper.setNextReadPosition (2000);
    const auto out = source_fixtures::render (sineLooper, 20000, 128);
    // The sine's own largest step, plus at most the slope of the fade itself.
    const float ownStep = 0.05f;
    EXPECT_LE (source_fixtures::largestStep (out, 0), ownStep + 1.0f / 220.0f);
}

} // namespace looping_audio_source_test
