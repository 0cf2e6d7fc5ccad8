/*
 * Turns blocks of real samples into frequency bins and back. The constructor allocates one time
 * array and one bin array and ties both plans to them, so every transform copies the caller's data
 * in, executes a plan and copies the result out. As the three transforms share these arrays, each
 * call overwrites what the one before left there.
 */
#include "fx/vsp/RealFft.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace vsp
{

namespace real_fft
{
fftwf_complex* binsOf (void* bins) noexcept
{
    return static_cast<fftwf_complex*> (bins);
}
} // namespace real_fft

void RealFft::makePlannerThreadSafe()
{
    // From here on the planner takes a lock of its own; callers that come meanwhile wait.
    static std::once_flag once;
    std::call_once (once, [] { fftwf_make_planner_thread_safe(); });
}

RealFft::RealFft (int n) : size (std::max (2, n))
{
    // Must come before the two planning calls below, since FFTW's planner keeps process-wide
    // state.
    makePlannerThreadSafe();
    timeData = fftwf_alloc_real ((size_t) size);
    auto* spectrum = fftwf_alloc_complex ((size_t) getNumBins());
    bins = spectrum;
    // FFTW_ESTIMATE picks a plan by heuristics, without timing trial transforms that would
    // overwrite the arrays.
    forwardPlan = fftwf_plan_dft_r2c_1d (size, timeData, spectrum, FFTW_ESTIMATE);
    inversePlan = fftwf_plan_dft_c2r_1d (size, spectrum, timeData, FFTW_ESTIMATE);
}

RealFft::~RealFft()
{
    // Plans go first because they refer to the arrays freed after them.
    fftwf_destroy_plan (static_cast<fftwf_plan> (forwardPlan));
    fftwf_destroy_plan (static_cast<fftwf_plan> (inversePlan));
    fftwf_free (bins);
    fftwf_free (timeData);
}

void RealFft::forward (const float* input, std::complex<float>* spectrum) noexcept
{
    std::copy (input, input + size, timeData);
    fftwf_execute (static_cast<fftwf_plan> (forwardPlan));
    const auto* source = real_fft::binsOf (bins);
    for (int k = 0; k < getNumBins(); ++k)
        spectrum[k] = { source[k][0], source[k][1] };
}

void RealFft::inverse (const std::complex<float>* spectrum, float* output) noexcept
{
    auto* target = real_fft::binsOf (bins);
    for (int k = 0; k < getNumBins(); ++k)
    {
        target[k][0] = spectrum[k].real();
        target[k][1] = spectrum[k].imag();
    }
    // The complex-to-real transform overwrites its input; the bins are a copy.
    fftwf_execute (static_cast<fftwf_plan> (inversePlan));
    std::copy (timeData, timeData + size, output);
}

void RealFft::magnitudes (const float* input, float* output, int count) noexcept
{
    std::copy (input, input + size, timeData);
    fftwf_execute (static_cast<fftwf_plan> (forwardPlan));
    const auto* source = real_fft::binsOf (bins);
    // Bounds the writes to output only; the transform is always full. With size 8, a count of 10
    // becomes 5 and a negative one 0.
    count = std::clamp (count, 0, getNumBins());
    for (int k = 0; k < count; ++k)
        output[k] = std::hypot (source[k][0], source[k][1]);
}

} // namespace vsp
