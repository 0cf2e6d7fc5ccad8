/*
 * Joins the previous hop to the new one, windows the pair and transforms it, so successive frames
 * overlap by half. The first frame begins with a hop of zeros.
 */
#include "engine/tempo/bpm/SpectrumFrame.h"

#include <algorithm>
#include <cmath>

namespace bpm
{

SpectrumFrame::SpectrumFrame (int h)
    : hop (h), window ((size_t) (2 * h)), history ((size_t) h, 0.0f), frame ((size_t) (2 * h)), fft (2 * h)
{
    const auto n = 2 * h;
    for (int i = 0; i < n; ++i)
        window[(size_t) i] = (float) (0.5 * (1.0 - std::cos (2.0 * M_PI * i / (n - 1))));
}

void SpectrumFrame::process (const float* hopSamples, float* magnitudes)
{
    // A frame rotated by half its length has the same magnitudes: no rotation needed.
    std::copy (history.begin(), history.end(), frame.begin());
    std::copy (hopSamples, hopSamples + hop, frame.begin() + hop);
    // Only now may the history be replaced: the frame has already taken the old hop.
    std::copy (hopSamples, hopSamples + hop, history.begin());
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] *= window[i];
    fft.magnitudes (frame.data(), magnitudes, hop);
    // Drops the constant part, so an offset in the signal does not count towards onsets.
    magnitudes[0] = 0.0f;
}

} // namespace bpm
