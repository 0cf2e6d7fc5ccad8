#pragma once

#include "engine/tempo/bpm/RealFft.h"

namespace bpm
{

/** The plain magnitude spectrum that other analysers use: no window, no scaling, so a
    full-scale sine on a bin's frequency gives about n / 2 in that bin. */
class ComplexFft
{
public:
    /** n a power of two. */
    explicit ComplexFft (int n) : fft (n) {}

    /** output[k] for k = 0 .. n/2 - 1 from the n samples of input. */
    void magnitudeSpectrum (const float* input, float* output) { fft.magnitudes (input, output, fft.getSize() / 2); }

private:
    // A real input's complex transform: its lower half is the real transform.
    RealFft fft;
};

} // namespace bpm
