#pragma once

#include <complex>

namespace vsp
{

/** Forward and inverse FFT of n real points (n a power of two, at least 2) over FFTW, unscaled.
    The plans and the work arrays are made by the constructor, so transforming never allocates:
    the audio thread may transform with an instance it did not make. One thread at a time. */
class RealFft
{
public:
    explicit RealFft (int n);
    ~RealFft();

    RealFft (const RealFft&) = delete;
    RealFft& operator= (const RealFft&) = delete;

    /** FFTW's planner is shared by the whole process: every code that makes or destroys plans
        calls this first, so that none plans while the planner is being made thread-safe. Any
        thread. */
    static void makePlannerThreadSafe();

    int getSize() const noexcept { return size; }
    int getNumBins() const noexcept { return size / 2 + 1; }

    /** spectrum receives n / 2 + 1 bins of the n samples of input. */
    void forward (const float* input, std::complex<float>* spectrum) noexcept;
    /** output receives n samples (n times the signal that the bins came from). */
    void inverse (const std::complex<float>* spectrum, float* output) noexcept;
    /** output[k] = |X[k]| for k < count (at most n / 2 + 1). */
    void magnitudes (const float* input, float* output, int count) noexcept;

private:
    int size;
    float* timeData = nullptr;
    void* bins = nullptr;   // fftwf_complex[n / 2 + 1]
    void* forwardPlan = nullptr;
    void* inversePlan = nullptr;
};

} // namespace vsp
