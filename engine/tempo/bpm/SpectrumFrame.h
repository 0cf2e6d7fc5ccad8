#pragma once

#include "engine/tempo/bpm/RealFft.h"

#include <vector>

namespace bpm
{

/** Hann-windowed frames of 2h samples advancing by h: each hop's magnitudes of bins 0 .. h-1. */
class SpectrumFrame
{
public:
    explicit SpectrumFrame (int hop);

    /** Appends the hop's h samples and writes the frame's h magnitudes, the first one 0. */
    void process (const float* hopSamples, float* magnitudes);

private:
    int hop;
    std::vector<float> window, history, frame;   // history: the last n - h samples
    RealFft fft;
};

} // namespace bpm
