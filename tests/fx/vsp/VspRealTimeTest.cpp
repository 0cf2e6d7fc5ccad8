/*
 * Runs filter, noise and real-FFT work on a second thread, inside a guard section that counts
 * violations, and expects a count of zero. The filter, the noise source, the transform and the
 * buffers are made beforehand on the test's own thread, so the guarded loop only reuses them.
 */
#include "fx/vsp/Context.h"
#include "fx/vsp/IIRDesign.h"
#include "fx/vsp/RealFft.h"
#include "tests/fx/vsp/VspTestSupport.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <complex>
#include <thread>

namespace
{

using test_support::AllocationGuard;

TEST (VspRealTime, FiltersNoiseAndTransformsNeitherAllocateNorLockOnTheAudioThread)
{
    vsp_test::initialise();
    auto& context = vsp::Context::instance();
    vsp::IIRBandCutDesc lowPass (vsp::IIRFilterDesc::butterworthLowPass, 48000.0, 6);
    lowPass.frequency = 2000.0;
    auto filter = context.filterFactory().create (&lowPass);
    auto noise = context.noiseFactory().create();
    noise->setDescription (vsp::NoiseGeneratorDesc (vsp::NoiseGeneratorDesc::gaussian, 0.0f, 0.1f));
    vsp::RealFft fft (1024);
    std::vector<float> block (1024), magnitudes (513);
    // A real transform of 1024 samples yields 1024 / 2 + 1 = 513 bins.
    std::vector<std::complex<float>> spectrum (513);

    AllocationGuard::resetViolations();
    // The audio thread of this test: it also retunes the filter, as a unit does between blocks.
    std::thread audio ([&] {
        AllocationGuard::ScopedRealTimeSection realTime;
        for (int i = 0; i < 50; ++i)
        {
            noise->generate (block.data(), 1024);
            lowPass.frequency = 1000.0 + 20.0 * i;
            // The cut-off climbs from 1000 to 1980 Hz over the 50 blocks; the redesign has to come
            // before update(), which takes the descriptor to the filter already in use.
            vsp::designIIRFilter (lowPass);
            context.filterFactory().update (*filter, lowPass);
            filter->process (block.data(), 1024);
            vsp::scaleFloatInPlace (block.data(), 0.5f, 1024);
            vsp::addDenormalNoise (block.data(), 2, 512);
            fft.forward (block.data(), spectrum.data());
            fft.magnitudes (block.data(), magnitudes.data(), 513);
        }
    });
    audio.join();
    EXPECT_EQ (AllocationGuard::getViolations(), 0) << AllocationGuard::getReport();
}

} // namespace
