/*
 * Runs a two-channel low-pass and high-pass unit on a 100 Hz sine and judges it by the peak of
 * each block. One test switches the selection and lets the output settle; the other changes
 * frequencies, Q and selection from a second thread while this one processes in a real-time
 * section.
 */
#include "fx/audio/BiFilterUnit.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{

struct BiFilterRig
{
    BiFilterRig() : unit (2), buffer (2, 256)
    {
        unit.setLowFrequency (500.0);
        unit.setHighFrequency (5000.0);
        unit.prepare ({ 48000.0, 256 });
    }

    /** One block of a 100 Hz sine; returns the block's peak. */
    float run()
    {
        // The sample count runs on across blocks, so the sine has no jumps. At 48 kHz it reaches
        // an extreme every 240 samples, so a block of 256 holds at least one and an unfiltered
        // block peaks near 1.
        for (int i = 0; i < 256; ++i, ++sample)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, (float) std::sin (2.0 * 3.14159265358979 * 100.0 * sample / 48000.0));
        view.view (buffer);
        unit.process (view);
        return buffer.getMagnitude (0, 0, 256);
    }

    audio::BiFilterUnit unit;
    juce::AudioBuffer<float> buffer;
    audio::ProcessBuffer<float> view;
    int sample = 0;
};

TEST (BiFilterUnit, SelectionsBlendOverOneBlock)
{
    BiFilterRig rig;
    // Nothing selected: the signal passes as it is.
    EXPECT_NEAR (rig.run(), 1.0f, 0.01f);
    rig.unit.setSelection (audio::BiFilterUnit::lowPassSelected);
    for (int i = 0; i < 20; ++i)
        rig.run();
    EXPECT_NEAR (rig.run(), 1.0f, 0.05f) << "100 Hz passes a 500 Hz low-pass";

    // Low-pass to high-pass: one block of blend, then the high-pass alone takes 100 Hz away.
    rig.unit.setSelection (audio::BiFilterUnit::highPassSelected);
    // This block still contains some of the low-pass, so its peak is not checked. The 20 blocks
    // after it, about 107 ms, let the high-pass settle.
    rig.run();
    for (int i = 0; i < 20; ++i)
        rig.run();
    EXPECT_LT (rig.run(), 0.01f);
}

TEST (BiFilterUnit, ParametersChangeFromAnotherThreadWhileBlocksRun)
{
    BiFilterRig rig;
    std::atomic<bool> done { false };
    std::thread controls ([&] {
        for (int i = 0; ! done.load(); ++i)
        {
            // The low frequency runs from 100 to 14800 Hz and the high one from 30000 down to 2400
            // Hz, so the two also cross; Nyquist is 24000 Hz here.
            rig.unit.setLowFrequency (100.0 + (i % 50) * 300.0);
            rig.unit.setHighFrequency (30000.0 - (i % 70) * 400.0); // above Nyquist at times
            rig.unit.setLowQ (0.5 + (i % 7));
            rig.unit.setSelection (i % 3);
        }
    });
    test_support::AllocationGuard::resetViolations();
    bool finite = true;
    {
        test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (int block = 0; block < 2000; ++block)
            finite = finite && std::isfinite (rig.run());
    }
    // The thread uses the rig by reference and loops until this flag is set, so it has to be
    // joined before the rig goes away.
    done.store (true);
    controls.join();
    EXPECT_TRUE (finite);
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
}

} // namespace
