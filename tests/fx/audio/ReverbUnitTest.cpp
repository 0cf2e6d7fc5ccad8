/*
 * Measures the reverb by the energy of its output in 10 ms blocks, since the single samples of a
 * tail can't be predicted. blockEnergies drives the unit with a function of the sample number, and
 * decayBlocks turns the resulting list into a decay time. A unit keeps its tail between calls, so
 * a test can fill a room, freeze it and release it in successive runs. The dry path and the comb
 * lengths are checked directly.
 */
#include "fx/audio/ReverbUnit.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{

constexpr double reverbRate = 48000.0;
constexpr int reverbBlock = 480;

/** Runs the reverb for a number of 10 ms blocks; input fills each block's two channels; returns
    the energy (sum of squares, both channels) of each block. */
std::vector<double> blockEnergies (audio::ReverbUnit& reverb, int blocks, const std::function<float (int)>& input)
{
    std::vector<double> energies;
    juce::AudioBuffer<float> buffer (2, reverbBlock);
    audio::ProcessBuffer<float> view;
    // The number runs on across blocks but starts at 0 in each call, so an impulse input fires
    // once per call. The input function is called twice per sample, once for each channel.
    int sample = 0;
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < reverbBlock; ++i, ++sample)
            buffer.setSample (0, i, input (sample)), buffer.setSample (1, i, input (sample));
        view.view (buffer);
        {
            test_support::AllocationGuard::ScopedRealTimeSection realTime;
            reverb.process (view);
        }
        double energy = 0.0;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < reverbBlock; ++i)
                energy += buffer.getSample (c, i) * buffer.getSample (c, i);
        energies.push_back (energy);
    }
    return energies;
}

/** Blocks until the energy falls 60 dB below the block of the highest energy. */
int decayBlocks (const std::vector<double>& energies)
{
    // These are energies, so a factor of 1e-6 is 60 dB. Searching from the peak keeps the silence
    // before the first echo from counting as decay. If no block is that quiet the count runs to
    // the end of the vector; an empty vector gives 0.
    const auto peak = std::max_element (energies.begin(), energies.end());
    const auto quiet = std::find_if (peak, energies.end(), [&] (double e) { return e < *peak * 1e-6; });
    return (int) (quiet - peak);
}

std::unique_ptr<audio::ReverbUnit> wetReverb (double duration)
{
    // With no dry signal the output holds nothing but the tail, so the block energies describe the
    // decay alone.
    auto reverb = std::make_unique<audio::ReverbUnit>();
    reverb->setDryLevel (0.0);
    reverb->setWetLevel (1.0);
    reverb->setDuration (duration);
    reverb->prepare ({ reverbRate, reverbBlock });
    return reverb;
}

TEST (ReverbUnit, CombLengthsScaleWithTheRateAndTheRoom)
{
    audio::ReverbUnit reverb;
    reverb.prepare ({ reverbRate, reverbBlock });
    EXPECT_EQ (reverb.getCombTarget (0), 1214);
    reverb.setSize (1.0);
    // A block of silence is run before the target is read again. 1214 × 1.9 is 2306.6, cut to
    // 2306.
    blockEnergies (reverb, 1, [] (int) { return 0.0f; });
    EXPECT_EQ (reverb.getCombTarget (0), (int) (1214 * 1.9));
}

TEST (ReverbUnit, AnImpulseDecaysAndLongerDurationsRingLonger)
{
    // blockEnergies does not reset the guard, so one count covers the runs of both rooms.
    test_support::AllocationGuard::resetViolations();
    const auto impulse = [] (int sample) { return sample == 0 ? 1.0f : 0.0f; };
    auto shortRoom = wetReverb (0.2), longRoom = wetReverb (0.9);
    const auto shortTail = blockEnergies (*shortRoom, 600, impulse);
    const auto longTail = blockEnergies (*longRoom, 600, impulse);
    // The first echo arrives after the shortest comb (about 25 ms): silence before it.
    EXPECT_EQ (shortTail[0], 0.0);
    EXPECT_GT (shortTail[5], 0.0);
    // Down to 60 dB below the peak (further down the float flush of tiny values blurs it).
    const auto peak = *std::max_element (shortTail.begin(), shortTail.end());
    // Compares blocks 100 ms apart, from 200 ms on. The size check comes first in the condition,
    // which keeps the index inside the vector.
    for (size_t b = 20; b + 10 < shortTail.size() && shortTail[b + 10] > peak * 1e-6; b += 10)
        EXPECT_LT (shortTail[b + 10], shortTail[b]) << "the tail keeps falling, block " << b;
    const auto shortDecay = decayBlocks (shortTail), longDecay = decayBlocks (longTail);
    EXPECT_LT (shortDecay, longDecay);
    EXPECT_LT (longDecay, 600) << "even the long room dies away within 6 s";
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
}

TEST (ReverbUnit, FreezeSustainsTheTailAndShutsTheInputOut)
{
    auto reverb = wetReverb (0.5);
    juce::Random random (3);
    // Two calls per sample draw two random numbers, so the left and right channels get different
    // noise.
    const auto noise = [&] (int) { return random.nextFloat() - 0.5f; };
    blockEnergies (*reverb, 50, noise);
    reverb->setFreeze (1.0);
    // The freeze glides in over 100 ms; afterwards loud input no longer reaches the tail.
    const auto frozen = blockEnergies (*reverb, 300, [] (int) { return 0.0f; });
    const auto louder = blockEnergies (*reverb, 100, [&] (int) { return 10.0f * (random.nextFloat() - 0.5f); });
    // Block 20 starts 200 ms after the freeze, when the glide is over. Losing half the energy, 3
    // dB, over the rest of the 3 s would fail.
    EXPECT_GT (frozen.back(), frozen[20] * 0.5) << "the tail does not decay";
    EXPECT_LT (louder.back(), frozen.back() * 2.0) << "frozen, the input is shut out";

    reverb->releaseFreeze();
    const auto released = blockEnergies (*reverb, 600, [] (int) { return 0.0f; });
    EXPECT_LT (released.back(), released.front() * 1e-3) << "released, the tail decays again";
}

TEST (ReverbUnit, WithoutWetLevelTheDrySignalPassesScaled)
{
    audio::ReverbUnit reverb;
    reverb.setWetLevel (0.0);
    reverb.setDryLevel (0.5);
    reverb.prepare ({ reverbRate, reverbBlock });
    juce::AudioBuffer<float> buffer (2, reverbBlock);
    for (int i = 0; i < reverbBlock; ++i)
        buffer.setSample (0, i, 0.8f), buffer.setSample (1, i, -0.4f);
    audio::ProcessBuffer<float> view;
    view.view (buffer);
    reverb.process (view);
    // The channels hold different values, so swapped or summed channels would show: 0.8 × 0.5 =
    // 0.4 and -0.4 × 0.5 = -0.2.
    EXPECT_FLOAT_EQ (buffer.getSample (0, 100), 0.4f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 100), -0.2f);
}

} // namespace
