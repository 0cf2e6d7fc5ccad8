/*
 * Slides each new value into a window of seven, smooths a copy in both directions, and compares a
 * value near its end with the window's median and mean.
 */
#include "engine/tempo/bpm/PeakPicker.h"

#include <algorithm>
#include <numeric>

namespace bpm
{

void PeakPicker::filter()
{
    constexpr float b0 = 0.16f, b1 = 0.32f, b2 = 0.16f, a1 = -0.5949f, a2 = 0.2348f;
    for (auto& x : filtered)
    {
        const auto y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        x = y;
    }
}

PeakPicker::Result PeakPicker::step (float value)
{
    std::rotate (raw.begin(), raw.begin() + 1, raw.end());
    raw[windowSize - 1] = value;
    filtered = raw;
    filter();
    // The second pass runs over the reversed window to offset the delay of the first.
    std::reverse (filtered.begin(), filtered.end());
    filter();
    std::reverse (filtered.begin(), filtered.end());

    const auto mean = std::accumulate (filtered.begin(), filtered.end(), 0.0f) / windowSize;
    auto sorted = filtered;
    std::nth_element (sorted.begin(), sorted.begin() + 3, sorted.end());
    const auto median = sorted[3];

    history[0] = history[1];
    history[1] = history[2];
    // Takes the last value but one, so the smoothing has a newer neighbour to work with.
    history[2] = filtered[5] - median - threshold * mean;

    // Judges the previous step's value, as a peak shows only once the next one is lower.
    return { history[1] > history[0] && history[1] > history[2] && history[1] > 0.0f, history[1] };
}

} // namespace bpm
