#include "fx/fx/LengthParametersWrapper.h"
#include "fx/fx/LoopRollFx.h"
#include "tests/fx/TweakValues.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

/** Runs a stereo signal (left: the sample's index, right: its negation) through a process
    callback block by block; returns the left output. */
template <typename Process>
std::vector<float> runIndexSignal (int total, int blockSize, Process&& process)
{
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, blockSize);
    audio::ProcessBuffer<float> view;
    for (int start = 0; start < total; start += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            buffer.setSample (0, i, (float) (start + i));
            buffer.setSample (1, i, -(float) (start + i));
        }
        view.view (buffer);
        process (view, start / blockSize);
        for (int i = 0; i < blockSize; ++i)
            out.push_back (buffer.getSample (0, i));
    }
    return out;
}

TEST (LoopRollUnit, RepeatsTheLoopWithABlendFromWhatFollowedItsEnd)
{
    audio::LoopRollUnit unit (2);
    unit.prepare ({ 44100.0, 512 });
    unit.setLoopLength (250.0);
    unit.startRoll();
    const auto out = runIndexSignal (44100, 512, [&] (audio::ProcessBuffer<float>& block, int) { unit.process (block); });
    const auto length = unit.getLoopSamples();
    ASSERT_EQ (length, 11008) << "11025 samples, down to a multiple of 32";

    for (int t = 0; t < length; ++t)
        ASSERT_EQ (out[(size_t) t], (float) t) << "the first pass is the input itself, at " << t;
    for (int t = length; t < (int) out.size(); ++t)
    {
        const auto p = t % length;
        const auto fadeIn = (float) std::pow (p / 256.0, 0.4);
        const auto expected = p < 256 ? fadeIn * (float) p + (1.0f - fadeIn) * (float) (length + p) : (float) p;
        ASSERT_NEAR (out[(size_t) t], expected, 1e-2f * (1.0f + std::abs (expected))) << "at " << t;
    }
}

/** Slip mode at 48 kHz: a 100 ms loop (4800 samples) repeats; a longer length asked in block 20
    waits for the loop to be 256 samples before its end, then the roll records afresh from the
    live input under the old loop's fading tail and repeats the new 200 ms loop. */
TEST (LoopRollUnit, InSlipModeANewLengthRecordsAfreshAtTheLoopsTailInsteadOfCuttingIt)
{
    audio::LoopRollUnit unit (2, true);
    unit.prepare ({ 48000.0, 256 });
    unit.setLoopLength (100.0);
    unit.startRoll();
    constexpr int oldLength = 4800, newLength = 9600, askedInBlock = 20;
    const auto out = runIndexSignal (48000, 256, [&] (audio::ProcessBuffer<float>& block, int index) {
        if (index == askedInBlock)
            unit.setLoopLength (200.0);
        unit.process (block);
    });
    // Asked at 5120, a sample 320 into the second period: the loop plays on to 256 before its end.
    const auto slip = 2 * oldLength - 256;
    for (int t = askedInBlock * 256; t < slip; ++t)
        ASSERT_NEAR (out[(size_t) t], (float) (t % oldLength), 1e-2f * (1.0f + (float) (t % oldLength))) << "old loop at " << t;
    for (int k = 1; k < 256; ++k)
    {
        const auto fadeIn = (float) std::pow (k / 256.0, 0.4);
        const auto expected = fadeIn * (float) (slip + k) + (1.0f - fadeIn) * (float) ((slip + k) % oldLength);
        ASSERT_NEAR (out[(size_t) (slip + k)], expected, 0.5f) << "the tail fades into the live input at " << k;
    }
    for (int t = slip + 256; t < slip + newLength; t += 7)
        ASSERT_EQ (out[(size_t) t], (float) t) << "live, and recorded, until the new length has passed: " << t;
    for (int t = slip + newLength + 256; t < slip + 2 * newLength; t += 7)
        ASSERT_EQ (out[(size_t) t], (float) (t - newLength)) << "the new loop repeats at " << t;
    EXPECT_EQ (unit.getLoopLength(), 200.0);
    EXPECT_EQ (unit.getLoopSamples(), newLength);
}

TEST (LoopRollUnit, InSlipModeALengthAskedBeforeTheLoopRepeatsAppliesAtOnce)
{
    audio::LoopRollUnit unit (2, true);
    unit.prepare ({ 48000.0, 256 });
    unit.setLoopLength (100.0);
    unit.setLoopLength (300.0);
    unit.startRoll();
    runIndexSignal (256, 256, [&] (audio::ProcessBuffer<float>& block, int) { unit.process (block); });
    EXPECT_EQ (unit.getLoopSamples(), 14400);
}

TEST (LoopRollUnit, StoppingPassesTheInputAgainFromTheBlockThatSeesIt)
{
    audio::LoopRollUnit unit (2);
    unit.prepare ({ 48000.0, 256 });
    unit.setLoopLength (10.0);
    const auto out = runIndexSignal (256 * 12, 256, [&] (audio::ProcessBuffer<float>& block, int index) {
        if (index == 0)
            unit.startRoll();
        if (index == 7)
            unit.stopRoll();
        unit.process (block);
    });
    EXPECT_NE (out[256 * 6 + 10], (float) (256 * 6 + 10)) << "rolling";
    for (int t = 256 * 7; t < (int) out.size(); ++t)
        ASSERT_EQ (out[(size_t) t], (float) t) << t;
    EXPECT_FALSE (unit.isRolling());
}

TEST (LoopRollUnit, LengthsWithoutSamplesAreRefused)
{
    audio::LoopRollUnit unit (1);
    unit.setLoopLength (120.0);
    for (const double refused : { 0.0, -5.0, std::nan (""), HUGE_VAL })
    {
        unit.setLoopLength (refused);
        EXPECT_EQ (unit.getLoopLength(), 120.0) << refused;
    }
    // At 100 Hz a 10 ms loop is one sample: the loop is kept at its 32-sample minimum and the
    // block is done (rather than spinning on a loop of nothing).
    unit.prepare ({ 100.0, 64 });
    unit.setLoopLength (10.0);
    unit.startRoll();
    juce::AudioBuffer<float> buffer (1, 64);
    buffer.clear();
    audio::ProcessBuffer<float> view;
    view.view (buffer);
    unit.process (view);
    EXPECT_EQ (unit.getLoopSamples(), 32);
}

TEST (LoopRollFx, LengthMapsTenToSixThousandMillisecondsAndActivationRolls)
{
    fx::Fx::allocateSharedScratch ({ 48000.0, 512 });
    fx::LoopRollFx effect (std::make_unique<audio::LoopRollUnit> (2));
    EXPECT_EQ (effect.getName(), "LoopRoll");
    EXPECT_EQ (fx::LoopRollFx (std::make_unique<audio::LoopRollUnit> (2, true)).getName(), "SlipRoll");
    EXPECT_EQ (effect.getNumTweaks(), 1 + 4) << "Length and its four time tweaks";

    // The knob of a time parameter selects its division; the wrapper maps a normalised length.
    effect.setTweak (0, fx_test::valueOf (1.0));
    EXPECT_EQ (effect.getTweakText (0, 0), "1/16 x 16");
    struct Case
    {
        double normalised, ms;
    };
    const Case cases[] = { { 0.0, 10.0 }, { 1.0, 6000.0 }, { 0.5, 3005.0 }, { 7.0, 6000.0 }, { std::nan (""), 6000.0 } };
    for (const auto& c : cases)
    {
        effect.getParametersWrapper()->setParameter (0, c.normalised, true);
        EXPECT_DOUBLE_EQ (effect.getRollUnit().getLoopLength(), c.ms) << c.normalised;
    }
    EXPECT_NEAR (fx::normaliseRollLength (3005.0), 0.5, 1e-12);
    // Synced: 500 ms × 1/16 × 1/16 lies below 10 ms: the host division steps up into the range.
    effect.setTweak (effect.findTweakIndex ("LengthDiscardOddBeats"), fx_test::valueOf (0.0));
    effect.setTweak (effect.findTweakIndex ("LengthSyncOnBeat"), fx_test::valueOf (1.0));
    EXPECT_GE (effect.getRollUnit().getLoopLength(), 10.0);

    effect.getParametersWrapper()->setParameter (0, 10.0, false);
    effect.prepare ({ 48000.0, 512 });
    effect.setActivation (2);
    test_support::AllocationGuard::resetViolations();
    const auto out = runIndexSignal (512 * 4, 512, [&] (audio::ProcessBuffer<float>& block, int) {
        test_support::AllocationGuard::ScopedRealTimeSection realTime;
        effect.process (block);
    });
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    EXPECT_TRUE (effect.getRollUnit().isRolling());
    EXPECT_EQ (out[10], 10.0f);
    EXPECT_NE (out[1500], 1500.0f) << "the 10 ms loop (480 samples) repeats";
    effect.release();
    fx::Fx::freeSharedScratch();
}

} // namespace
