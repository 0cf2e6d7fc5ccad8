/*
 * Plays sines through the phaser and judges what comes back: sample by sample where the signal
 * must stay as it was, by RMS level where only the energy is predictable. playSine feeds the
 * blocks, keeps a copy of the input to compare with and expects no violation from the allocation
 * guard. The last test goes through the effect wrapper instead, where settings arrive as tweak
 * values.
 */
#include "fx/audio/PhaserUnit.h"
#include "fx/fx/PhaserFx.h"
#include "tests/fx/TweakValues.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace phaser_unit_test
{

constexpr double rate = 48000.0;
constexpr int block = 256;

/** A sine through the phaser for a second; returns the output and leaves the input in `input`. */
std::vector<float> playSine (audio::PhaserUnit& phaser, std::vector<float>& input, double hz = 440.0)
{
    juce::AudioBuffer<float> buffer (1, block);
    audio::ProcessBuffer<float> view;
    std::vector<float> out;
    input.clear();
    test_support::AllocationGuard::resetViolations();
    // The cast applies to rate before the division, so this is integer arithmetic: 48000 / 256
    // gives 187 whole blocks, or 47872 samples.
    for (int b = 0; b < (int) rate / block; ++b)
    {
        for (int i = 0; i < block; ++i)
        {
            // b * block + i counts samples across blocks, so the sine has no phase jump at a block
            // edge.
            input.push_back (0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (b * block + i) / rate));
            buffer.setSample (0, i, input.back());
        }
        view.view (buffer);
        {
            // Only process runs inside the guarded section; the vectors of the test grow outside
            // it.
            test_support::AllocationGuard::ScopedRealTimeSection realTime;
            phaser.process (view);
        }
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    return out;
}

double rms (const std::vector<float>& x, size_t from)
{
    // x must hold more than `from` samples, or the mean divides by zero.
    double sum = 0.0;
    for (auto i = from; i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (x.size() - from));
}

TEST (PhaserUnit, OffLeavesTheBlockAndMixZeroIsDry)
{
    audio::PhaserUnit phaser (1);
    phaser.prepare ({ rate, block });
    std::vector<float> input;
    auto out = playSine (phaser, input);
    EXPECT_EQ (out, input) << "not started";
    phaser.setMix (0.0);
    phaser.start();
    out = playSine (phaser, input);
    for (size_t i = 0; i < out.size(); i += 101)
        ASSERT_NEAR (out[i], input[i], 1e-6f) << i;
}

TEST (PhaserUnit, WithoutFeedbackTheChainIsAnAllPassOfUnityGain)
{
    audio::PhaserUnit phaser (1);
    phaser.prepare ({ rate, block });
    phaser.setFeedback (0.0);
    phaser.setMix (1.0);
    phaser.start();
    for (double hz : { 100.0, 1000.0, 8000.0 })
    {
        std::vector<float> input;
        const auto out = playSine (phaser, input, hz);
        // The first 4800 samples, 100 ms, are left out of both levels, because the same phaser
        // still carries the tone before.
        EXPECT_NEAR (20.0 * std::log10 (rms (out, 4800) / rms (input, 4800)), 0.0, 0.1) << hz << " Hz";
    }
    // Half wet: the sweeping notches take energy out of a tone somewhere in the sweep.
    phaser.setMix (0.5);
    std::vector<float> input;
    const auto out = playSine (phaser, input, 1000.0);
    EXPECT_LT (rms (out, 4800), 0.99 * rms (input, 4800));
}

TEST (PhaserFx, MapsItsTweaksAndItsRateCanFollowTheTempo)
{
    fx::PhaserFx phaser (2);
    EXPECT_EQ (phaser.getName(), "Phaser");
    // With sync off the rate goes back to the knob's list default: 0.01 + 29.99 × 0.5 Hz.
    phaser.setTweak (phaser.findTweakIndex ("RateSyncOnBeat"), fx_test::valueOf (1.0));
    // Switching sync on and off again must land on the middle of the range: 0.01 + 29.99 × 0.5 =
    // 15.005 Hz.
    phaser.setTweak (phaser.findTweakIndex ("RateSyncOnBeat"), fx_test::valueOf (0.0));
    EXPECT_NEAR (phaser.getTypedUnit().getRate(), 0.01 + 29.99 * 0.5, 1e-5);
    phaser.setTweak (2, fx_test::valueOf (0.0));
    EXPECT_NEAR (phaser.getTypedUnit().getMinFrequency(), 80.0, 1e-6);
    EXPECT_EQ (phaser.getTweakInfo (4).auxFlag, 1);
}

} // namespace phaser_unit_test
