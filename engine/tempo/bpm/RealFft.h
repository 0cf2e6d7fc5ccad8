#pragma once

#include <vector>

namespace bpm
{

/** Forward FFT of n real points (n a power of two), unscaled, giving magnitudes of the lower
    bins. Each instance owns its plan and arrays: one thread at a time may transform with it. */
class RealFft
{
public:
    explicit RealFft (int n);
    ~RealFft();

    RealFft (const RealFft&) = delete;
    RealFft& operator= (const RealFft&) = delete;

    int getSize() const noexcept { return size; }
    /** output[k] = |X[k]| for k < count (count <= n / 2 + 1) of the n samples of input. */
    void magnitudes (const float* input, float* output, int count);

private:
    int size;
    float* timeData = nullptr;
    void* spectrum = nullptr;   // fftwf_complex[n / 2 + 1]
    void* plan = nullptr;
};

} // namespace bpm
