/*
 * Holds one pending action and decides on the audio thread when it fires. An owner stores it with
 * schedule; a block then goes through either check, which works in milliseconds and hands the wait
 * to a QuantizedActionDelay, or processBlock, which finds the sample itself. Both end in fire,
 * which calls the target and clears the record once the target returns true.
 */
#include "ombra/QuantizedAction.h"

#include <cmath>
#include <limits>

namespace ombra
{

QuantizedAction::QuantizedAction (QuantizedActionTarget& actionTarget)
    : target (actionTarget)
{
}

bool QuantizedAction::schedule (int quantizeIndex, double newLead, bool waitForNext) noexcept
{
    if (! std::isfinite (newLead))
        newLead = 0.0;
    // Compared before the stores below, which would otherwise make every call look unchanged.
    const bool changed = quantizeIndex != getQuantize()
                      || std::abs (newLead - getLead()) > std::numeric_limits<double>::epsilon()
                      || waitForNext != getWaitForNextPoint();
    lead.store (newLead, std::memory_order_relaxed);
    waitForNextPoint.store (waitForNext, std::memory_order_relaxed);
    quantize.store (quantizeIndex, std::memory_order_release);
    return changed;
}

void QuantizedAction::clear() noexcept
{
    quantize.store (none, std::memory_order_release);
    lead.store (0.0, std::memory_order_relaxed);
    waitForNextPoint.store (false, std::memory_order_relaxed);
}

void QuantizedAction::check (const QuantizeClock& clock, QuantizedActionDelay& delay)
{
    const auto q = getQuantize();
    if (q == none)
        return;

    if (! clock.isRunning())
    {
        fire();
        return;
    }

    auto since = -clock.getOffsetToPreviousPoint (q, getLead());
    auto next = clock.getTimeToNextPoint (q, getLead());
    if (clock.isReversed())
        std::swap (since, next);

    // Unless told to wait, a point 4 ms back fires now; one 12 ms back with 488 ms to go starts a
    // 488 ms countdown.
    if (! getWaitForNextPoint() && since < lateToleranceMs)
        fire();
    else
        delay.start (next);
}

int QuantizedAction::processBlock (const QuantizeClock& clock, int numSamples, double sampleRate)
{
    const auto q = getQuantize();
    if (q == none)
        return -1;

    if (! clock.isRunning() || ! (sampleRate > 0.0))
    {
        fire();
        return 0;
    }

    // The clock stands at the end of the block: the point lies `since` before that end.
    const auto sinceMs = -clock.getOffsetToPreviousPoint (q, getLead());
    // Rounding down picks the first sample at or after the point: 48.3 samples back in a block of
    // 128 gives offset 80. The small addend keeps 47.9999999 from dropping to 47. A result of 0 is
    // left for the next block.
    const auto sinceSamples = (std::int64_t) std::floor (sinceMs * sampleRate / 1000.0 + 1.0e-6);
    if (sinceSamples > 0 && sinceSamples <= numSamples)
    {
        const auto offset = numSamples - (int) sinceSamples;
        fire (offset);
        return offset;
    }

    if (sinceSamples > numSamples && ! getWaitForNextPoint() && sinceMs < lateToleranceMs)
    {
        fire();
        return 0;
    }
    return -1;
}

void QuantizedAction::fire (int sampleOffset)
{
    // A target that returns false leaves the record pending, so a later block tries again.
    if (getQuantize() != none && target.executeQuantizedAction (sampleOffset))
        clear();
}

void QuantizedAction::exchange (QuantizedAction& other) noexcept
{
    const auto q = getQuantize();
    const auto l = getLead();
    const auto w = getWaitForNextPoint();
    schedule (other.getQuantize(), other.getLead(), other.getWaitForNextPoint());
    other.schedule (q, l, w);
}

} // namespace ombra
