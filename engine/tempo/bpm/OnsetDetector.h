#pragma once

#include "engine/tempo/bpm/PeakPicker.h"
#include "engine/tempo/bpm/SpectrumFrame.h"

#include <cstdint>
#include <vector>

namespace bpm
{

/** Marks the onsets of a mono signal hop by hop, and turns the intervals between strong onsets
    into a histogram of lags in frames. Kind 1 weighs high bins (clicks, hats), kind 2 the lowest
    25 bins (kicks). */
class OnsetDetector
{
public:
    OnsetDetector (int hop, int kind, int capacity);

    int getHop() const noexcept { return hop; }
    /** Frames processed so far. */
    int getNumFrames() const noexcept { return frames; }

    /** Processes h samples; beyond the capacity frames are ignored. */
    void processHop (const float* samples);
    /** Fills the lag histogram from the onsets so far. */
    void buildHistogram();
    /** The histogram at a lag; 0 outside it. */
    double histogramAt (int lag) const noexcept;

private:
    static constexpr int slack = 1000;

    int hop, kind, capacityFrames, frames = 0;
    std::vector<std::uint8_t> onsets;
    std::vector<float> strengths;
    std::vector<double> histogram;
    std::vector<float> magnitudes;
    SpectrumFrame spectrum;
    PeakPicker picker;

    float detectionValue() const;
};

} // namespace bpm
