#include "video/render/HeardPadState.h"

#include <cmath>

namespace video
{

void HeardPadState::see (bool playing, double nowMs, double latencyMs) noexcept
{
    if (playing == seen)
        return;
    seen = playing;
    if (count == maxPending)
    {
        // A pad flickering faster than the latency: this change takes back the last one still to
        // be heard, which keeps the order of what is left and loses only the shortest blink.
        --count;
        return;
    }
    const double latency = std::isfinite (latencyMs) && latencyMs > 0.0 ? latencyMs : 0.0;
    dueMs[(size_t) ((first + count) % maxPending)] = nowMs + latency;
    ++count;
}

bool HeardPadState::heardAt (double nowMs) noexcept
{
    while (count > 0 && dueMs[(size_t) first] <= nowMs)
    {
        heard = ! heard;
        first = (first + 1) % maxPending;
        --count;
    }
    return heard;
}

} // namespace video
