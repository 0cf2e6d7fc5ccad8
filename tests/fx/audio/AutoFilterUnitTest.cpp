/*
 * Measures the auto filter from outside, by its gain for steady sines, and from inside, by the
 * shelf frequencies it reports. With no depth both shelves rest at 500 Hz, the edge their ranges
 * share; with full depth one LFO moves them apart, the low one towards 50 Hz and the high one
 * towards 5000 Hz. gainDb also runs each process call in a real-time section, so a caller resets
 * the violation count first and checks it afterwards.
 */
#include "fx/audio/AutoFilterUnit.h"
#include "fx/audio/MelScale.h"
#include "fx/vsp/Vsp.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace auto_filter_test
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

/** Gain in dB of the unit for a steady sine, measured after a settling second. */
double gainDb (audio::AutoFilterUnit& unit, double hz)
{
    juce::AudioBuffer<float> buffer (1, blockSize);
    audio::ProcessBuffer<float> view;
    double in = 0.0, out = 0.0;
    int n = 0;
    for (int b = 0; b < 2 * (int) sampleRate / blockSize; ++b)
    {
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (0, i, 0.1f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (n + i) / sampleRate));
        // The unit works in place, so the input is copied before it is overwritten, and outside
        // the real-time section because the vector allocates.
        std::vector<float> dry (buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        view.view (buffer);
        {
            test_support::AllocationGuard::ScopedRealTimeSection realTime;
            unit.process (view);
        }
        n += blockSize;
        // Of the 375 blocks, 0 to 187 only let the filter settle; 188 * 256 = 48128 is the first
        // block start past one second. Input and output are summed over the same blocks, so
        // partial sine cycles affect both alike.
        if (b * blockSize < (int) sampleRate)
            continue;
        for (int i = 0; i < blockSize; ++i)
        {
            in += (double) dry[(size_t) i] * dry[(size_t) i];
            out += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
        }
    }
    return 10.0 * std::log10 (out / in);
}

TEST (AutoFilterUnit, WithoutDepthTheLowShelfStaysAtItsTopAndLiftsTheBass)
{
    vsp::initialise();
    audio::AutoFilterUnit unit (1);
    // A gain of 4 is 20 * log10 (4) = 12.04 dB. With the high band's mix and the dry gain at zero,
    // neither adds to what is measured.
    unit.getLowBand().gainAtZero.store (4.0);   // +12 dB
    unit.getHighBand().mix.store (0.0);
    unit.setDryGain (0.0);
    unit.prepare ({ sampleRate, blockSize });
    test_support::AllocationGuard::resetViolations();
    EXPECT_NEAR (gainDb (unit, 40.0), 12.0, 0.5);
    EXPECT_NEAR (gainDb (unit, 12000.0), 0.0, 0.1);
    EXPECT_NEAR (unit.getLowShelfFrequency(), 500.0, 1e-6);
    EXPECT_NEAR (unit.getHighShelfFrequency(), 500.0, 1e-6);
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
}

TEST (AutoFilterUnit, TheLfoSweepsBothShelvesOverTheirWholeRangesInOppositeDirections)
{
    vsp::initialise();
    audio::AutoFilterUnit unit (2);
    unit.setDepth (1.0);
    unit.setWaveform (1);
    unit.setLfoRate (2.0);
    unit.prepare ({ sampleRate, blockSize });
    juce::AudioBuffer<float> buffer (2, 32);
    audio::ProcessBuffer<float> view;
    double lowMin = 1e9, lowMax = 0.0, highMin = 1e9, highMax = 0.0;
    // 1500 blocks of 32 samples are one second, two full LFO cycles at 2 Hz. The short blocks give
    // 750 readings per cycle, so the extremes are met closely. The input can be silence because
    // only the reported frequencies matter.
    for (int b = 0; b < (int) sampleRate / 32; ++b)
    {
        buffer.clear();
        view.view (buffer);
        unit.process (view);
        lowMin = std::min (lowMin, unit.getLowShelfFrequency());
        lowMax = std::max (lowMax, unit.getLowShelfFrequency());
        highMin = std::min (highMin, unit.getHighShelfFrequency());
        highMax = std::max (highMax, unit.getHighShelfFrequency());
        // Opposite directions: one LFO value places both, the low shelf down from its top and
        // the high shelf up from its bottom, by the same share of their mel ranges.
        const auto lowShare = (audio::hzToMel (500.0) - audio::hzToMel (unit.getLowShelfFrequency())) / (audio::hzToMel (500.0) - audio::hzToMel (50.0));
        const auto highShare = (audio::hzToMel (unit.getHighShelfFrequency()) - audio::hzToMel (500.0)) / (audio::hzToMel (5000.0) - audio::hzToMel (500.0));
        ASSERT_NEAR (lowShare, highShare, 1e-9) << "block " << b;
    }
    EXPECT_NEAR (lowMin, 50.0, 1.0);
    EXPECT_NEAR (lowMax, 500.0, 1.0);
    EXPECT_NEAR (highMin, 500.0, 5.0);
    EXPECT_NEAR (highMax, 5000.0, 10.0);
}

} // namespace auto_filter_test
