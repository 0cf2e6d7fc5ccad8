/*
 * Counts a wait down block by block; a remaining time of zero or less means none is pending.
 */
#include "ombra/QuantizedActionDelay.h"

#include <algorithm>
#include <cmath>

namespace ombra
{

void QuantizedActionDelay::setSampleRate (double rate) noexcept
{
    sampleRate = rate > 0.0 && std::isfinite (rate) ? rate : 0.0;
    msPerSample = sampleRate > 0.0 ? 1000.0 / sampleRate : 0.0;
    remainingMs = 0.0;
}

bool QuantizedActionDelay::countDown (double& elapsedMs) noexcept
{
    if (! isPending())
        return false;

    // At 48 kHz a sample lasts 0.0208 ms, so 10.667 ms elapsed ends a wait of 10.68 ms now, not a
    // block later.
    if (elapsedMs > remainingMs || std::abs (elapsedMs - remainingMs) <= msPerSample)
    {
        elapsedMs = std::min (elapsedMs, remainingMs);
        remainingMs = 0.0;
        return true;
    }

    remainingMs -= elapsedMs;
    return false;
}

} // namespace ombra
