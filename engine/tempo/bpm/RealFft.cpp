#include "engine/tempo/bpm/RealFft.h"

#include "fx/vsp/RealFft.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>

namespace bpm
{

RealFft::RealFft (int n) : size (n)
{
    // The planner is the process's: a lock of our own would not keep out the other planners.
    vsp::RealFft::makePlannerThreadSafe();
    timeData = fftwf_alloc_real ((size_t) n);
    auto* bins = fftwf_alloc_complex ((size_t) n / 2 + 1);
    spectrum = bins;
    plan = fftwf_plan_dft_r2c_1d (n, timeData, bins, FFTW_ESTIMATE);
}

RealFft::~RealFft()
{
    vsp::RealFft::makePlannerThreadSafe();
    fftwf_destroy_plan (static_cast<fftwf_plan> (plan));
    fftwf_free (spectrum);
    fftwf_free (timeData);
}

void RealFft::magnitudes (const float* input, float* output, int count)
{
    std::copy (input, input + size, timeData);
    fftwf_execute (static_cast<fftwf_plan> (plan));
    const auto* bins = static_cast<const fftwf_complex*> (spectrum);
    for (int k = 0; k < count; ++k)
        output[k] = std::sqrt (bins[k][0] * bins[k][0] + bins[k][1] * bins[k][1]);
}

} // namespace bpm
