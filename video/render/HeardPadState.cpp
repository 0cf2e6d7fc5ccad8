#include "video/render/HeardPadState.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace video
{

void HeardPadState::see (bool playing, double nowMs, double latencyMs, double sinceChangeMs) noexcept
{
    // The change came after the last look, which saw the state before it: the moment a change is
    // dated at never goes back past it, so the changes kept stay in order.
    const double sinceLastLook = std::max (0.0, nowMs - std::exchange (lastLookMs, nowMs));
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
    const double since = std::isfinite (sinceChangeMs) && sinceChangeMs > 0.0 ? std::min (sinceChangeMs, sinceLastLook) : 0.0;
    dueMs[(size_t) ((first + count) % maxPending)] = nowMs - since + latency;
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
