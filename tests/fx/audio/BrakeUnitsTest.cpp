/*
 * Tests the scratch engine from its parts up to the two brake units. Gain curves and the
 * resampling kernel are checked against formulas, then ScratchProcessor is run in 16-sample chunks
 * over a ring, and finally whole brakes are rendered with play. All the timing follows from 48
 * kHz: a brake time in milliseconds times 48 is the length of the speed ramp in samples. Since
 * play joins its blocks into one vector, an output index is also the index of the input sample
 * that went in at that place.
 */
#include "fx/audio/BrakeUnit.h"
#include "fx/audio/ReverseBrakeUnit.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{

constexpr double rate = 48000.0;
constexpr int block = 128;

/** Plays a unit block by block over a generated one-channel signal; the hook runs before each
    block (where the brake FX starts and stops its unit). Checks that no block touched the heap. */
std::vector<float> play (audio::Unit& unit, int blocks, const std::function<float (int)>& signal,
                         const std::function<void (int)>& beforeBlock = {})
{
    juce::AudioBuffer<float> buffer (1, block);
    audio::ProcessBuffer<float> view;
    std::vector<float> out;
    test_support::AllocationGuard::resetViolations();
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < block; ++i)
            buffer.setSample (0, i, signal (b * block + i));
        // The hook comes after the input is filled and before process, so a brake started in block
        // b acts from sample b * 128 on. It runs outside the real-time section and is not held to
        // the no-heap rule.
        if (beforeBlock)
            beforeBlock (b);
        view.view (buffer);
        {
            test_support::AllocationGuard::ScopedRealTimeSection realTime;
            unit.process (view);
        }
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    return out;
}

TEST (ScratchGain, EachFunctionFollowsItsCurveAndTheLastIsContinuous)
{
    using G = audio::ScratchGain;
    struct Case
    {
        int function;
        double speed, gain;
    };
    // The upper phono line gives 0.3238 + 0.6762 = 1 at speed 1, where it meets the lower part, in
    // which gain equals speed. At speed 2 it gives 1.3238.
    const Case cases[] = {
        { G::phono, 0.0, 0.0 }, { G::phono, 0.5, 0.5 }, { G::phono, 2.0, 0.3238 * 2 + 0.6762 },
        { G::quick, 0.05, 0.5 }, { G::quick, 0.2, 1.0 },
        { G::logarithmic, 1.0, 1.0 }, { G::logarithmic, 0.0, 0.0 },
        { G::lowSpeedDown, 0.05, 0.125 }, { G::lowSpeedDown, 3.0, 1.0 },
        { G::hiSqrtLogLowLin, 1.2, 1.2 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (G::gainFor (c.function, c.speed), c.gain, 1e-6) << c.function << " at " << c.speed;
    EXPECT_NEAR (G::gainFor (G::hiSqrtLogLowLin, 1.5 + 1e-9), 1.5, 1e-6) << "no step where the curves meet";
    EXPECT_GT (G::gainFor (G::hiSqrtLogLowLin, 3.0), 1.5);

    G gain;
    juce::AudioBuffer<float> buffer (1, 16);
    buffer.clear();
    buffer.setSample (0, 3, 0.75f);
    audio::ProcessBuffer<float> view;
    view.view (buffer);
    gain.apply (view, 0, 16, 1.0);
    EXPECT_EQ (buffer.getSample (0, 3), 0.75f) << "speed 1 at gain 1 leaves the block alone";
    // There is no function 17; an unknown number selects phono.
    gain.setFunction (17);
    EXPECT_EQ (gain.getFunction(), G::phono);
}

TEST (ScratchResampler, TheKernelIsAWindowedSincThatVanishesAtWholeSamples)
{
    const auto& kernel = audio::ScratchResampler::getKernel();
    EXPECT_FLOAT_EQ (kernel.coefficients[0], 1.0f);
    // The table has 640 entries per input sample, and a sinc is zero at each whole sample except
    // the centre. At normal speed and whole positions the other samples therefore add nothing.
    for (int k = 1; k <= 5; ++k)
        EXPECT_NEAR (kernel.coefficients[(size_t) (640 * k)], 0.0f, 1e-7f) << k;
    EXPECT_EQ (kernel.coefficients[3201], 0.0f);
    // Against the design equation, with the standard library's Bessel function as the reference.
    for (int i : { 1, 320, 777, 1600, 2500, 3199 })
    {
        // x counts input samples and r is the share of the five-sample half width. The indices
        // leave out 0, where the sinc formula would divide zero by zero.
        const auto x = i / 640.0, r = i / 3200.0, pi = juce::MathConstants<double>::pi;
        const auto expected = std::sin (pi * x) / (pi * x) * std::cyl_bessel_i (0.0, 8.0 * std::sqrt (1.0 - r * r)) / std::cyl_bessel_i (0.0, 8.0);
        EXPECT_NEAR (kernel.coefficients[(size_t) i], expected, 1e-6) << i;
    }
    // Each difference leads to the next entry, so a value between two entries is the coefficient
    // plus a fraction of its difference, without reading the neighbour.
    EXPECT_NEAR (kernel.coefficients[100] + kernel.differences[100], kernel.coefficients[101], 1e-7);
}

/** A scratch processor over a ring that always holds plenty of a constant 0.5. */
struct ScratchFixture : testing::Test
{
    audio::RingBuffer<float> ring;
    audio::ScratchProcessor scratch;
    juce::AudioBuffer<float> out { 1, 16 };
    audio::ProcessBuffer<float> view;

    ScratchFixture()
    {
        ring.setSize (1, 48000);
        refill();
        scratch.setup (1, ring, rate);
    }

    void refill()
    {
        juce::AudioBuffer<float> input (1, 4096);
        juce::FloatVectorOperations::fill (input.getWritePointer (0), 0.5f, 4096);
        audio::ProcessBuffer<float> in;
        in.view (input);
        // Writing stops at 40000 readable samples. The last write starts from at most 39999 and
        // ends at 44095, which still fits in the 48000 of the ring.
        while (ring.getReadableCount() < 40000)
            ring.write (in, 4096);
    }

    int chunk()
    {
        // Even at the top speed of 20 a chunk of 16 moves on by 320 samples, so 1000 are enough to
        // keep the ring from running dry.
        if (ring.getReadableCount() < 1000)
            refill();
        view.view (out);
        return scratch.process (view, 16);
    }
};

TEST_F (ScratchFixture, TheSpeedIsCappedAndARampOfZeroActsAtTheNextChunk)
{
    scratch.setSpeed (50.0, 0.0);
    EXPECT_EQ (scratch.getTargetSpeed(), 20.0);
    scratch.setSpeed (0.5, 0.0);
    EXPECT_EQ (chunk(), 16);
    EXPECT_EQ (scratch.getCurrentSpeed(), 0.5);
}

TEST_F (ScratchFixture, AQuarterSecondBrakeReachesStandstillAfterItsRampAndIsSilent)
{
    // 12000 samples of ramp at 48 kHz; in 16-sample chunks the curve is position / (12000 - 16).
    scratch.setSpeed (0.0, 250.0);
    // The speed is taken at the start of a chunk: chunk 0 still runs at 1, and chunk 748 at 1 -
    // 748 / 749. The 750th chunk, after the loop, is the first at 0.
    for (int k = 0; k < 749; ++k)
    {
        ASSERT_EQ (chunk(), 16);
        ASSERT_NEAR (scratch.getCurrentSpeed(), 1.0 - 16.0 * k / 11984.0, 1e-12) << "chunk " << k;
    }
    chunk();
    EXPECT_EQ (scratch.getCurrentSpeed(), 0.0) << "the curve reached 1 after 11984 samples";
    for (int k = 0; k < 4; ++k)
        chunk();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (out.getSample (0, i), 0.0f) << "the held value times the phono gain of speed 0";
}

TEST_F (ScratchFixture, AtNormalSpeedTheInputComesOutUnchanged)
{
    for (int k = 0; k < 10; ++k)
        ASSERT_EQ (chunk(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR (out.getSample (0, i), 0.5f, 1e-6f);
}

TEST (ScratchProcessor, AnEmptyRingProducesNothingAndLeavesTheBlock)
{
    audio::RingBuffer<float> ring;
    ring.setSize (1, 1000);
    audio::ScratchProcessor scratch;
    ASSERT_TRUE (scratch.setup (1, ring, rate));
    juce::AudioBuffer<float> out (1, 64);
    juce::FloatVectorOperations::fill (out.getWritePointer (0), 0.25f, 64);
    audio::ProcessBuffer<float> view;
    view.view (out);
    // The return value is the number of samples produced. With 0 the block keeps its contents, so
    // a caller can tell which samples are still the dry input.
    EXPECT_EQ (scratch.process (view, 64), 0);
    EXPECT_EQ (out.getSample (0, 0), 0.25f);
}

TEST (BrakeUnit, FallsLinearlyToSilenceOverTheBrakeTimeAndStopsBackToDry)
{
    audio::BrakeUnit brake (1);
    brake.prepare ({ rate, block });
    brake.setBrakeTime (250.0);
    constexpr int startBlock = 10, stopBlock = 200;
    const auto out = play (brake, 220, [] (int) { return 0.5f; }, [&] (int b) {
        if (b == startBlock)
            brake.startBrake();
        if (b == stopBlock)
            brake.stopBrake();
    });
    const int start = startBlock * block;
    for (int i = 0; i < start; ++i)
        ASSERT_EQ (out[(size_t) i], 0.5f) << "dry before the brake";
    // Expected envelope: the phono gain equals the speed, which falls linearly over 12000 samples.
    for (double fraction : { 0.1, 0.25, 0.5, 0.75, 0.9 })
    {
        // For 0.5 this is sample 1280 + 6000 = 7280, where the speed is 0.5 and the constant input
        // of 0.5 comes out as 0.25.
        const auto at = start + (int) (fraction * 12000);
        EXPECT_NEAR (out[(size_t) at], 0.5 * (1.0 - fraction), 0.01) << fraction;
    }
    // The ramp ends at 1280 + 12000; the 100 samples on top allow for chunk steps and the
    // resampler's width.
    for (int i = start + 12100; i < stopBlock * block; ++i)
        ASSERT_NEAR (out[(size_t) i], 0.0f, 1e-6f) << "standstill at " << i;
    // The dry signal is back from the first sample of the stop block, with no ramp up.
    for (int i = stopBlock * block; i < (int) out.size(); ++i)
        ASSERT_EQ (out[(size_t) i], 0.5f) << "dry again at " << i;
}

TEST (ReverseBrakeUnit, PlaysThePastBackwardsFromTheNewestSampleAndSlowsToAStop)
{
    audio::ReverseBrakeUnit brake (1);
    audio::PinLayout pins;
    brake.declarePins (pins);
    EXPECT_EQ (pins.historyMs, 12800);
    brake.prepare ({ rate, block });
    brake.setBrakeTime (500.0);
    // Enough past for the whole brake: about 1.25 × 24000 samples are read back.
    constexpr int startBlock = 300;
    // A slow rising ramp: played backwards it falls.
    const auto out = play (brake, 600, [] (int i) { return (float) i * 1.0e-6f; }, [&] (int b) {
        if (b == startBlock)
            brake.startBrake();
    });
    // The brake starts at sample 38400. Its speed falls from 2.5 to 0, 1.25 on average, so it
    // reads about 30000 samples back, fewer than have been played.
    const int start = startBlock * block;
    EXPECT_TRUE (brake.isBraking());
    const auto newest = (float) (start - 1) * 1.0e-6f;
    // The ring is full, so no sample stays dry: the output starts at the newest input, times gain(2.5).
    const auto gain = audio::ScratchGain::gainFor (audio::ScratchGain::phono, 2.5);
    // 40 samples at about 2.5 times speed reach 100 samples into the past.
    EXPECT_NEAR (out[(size_t) start + 40], gain * (newest - 100 * 1.0e-6f), 0.0003f);
    // Input goes on rising during the brake, so a falling output can only come from the past. The
    // slowing speed lowers the phono gain as well.
    for (int i = start + 40; i < start + 2000; i += 100)
        EXPECT_LT (out[(size_t) i + 100], out[(size_t) i]) << "played backwards at " << i;
    for (int i = start + 24100; i < (int) out.size(); ++i)
        ASSERT_NEAR (out[(size_t) i], 0.0f, 1e-6f) << "standstill at " << i;
}

} // namespace
