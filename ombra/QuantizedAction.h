#pragma once

#include "ombra/QuantizeClock.h"
#include "ombra/QuantizedActionDelay.h"
#include "ombra/QuantizedActionTarget.h"

#include <atomic>
#include <cstdint>

namespace ombra
{

/** A pending action that must happen when the master clock reaches the next point of a quantise
    length. The owner schedules it from any thread; the audio thread decides every block.

    Hand-over: schedule writes the lead and the flag first and publishes the quantise index last
    (release); the audio thread reads the index first (acquire) and does nothing while it is 9. */
class QuantizedAction
{
public:
    static constexpr int none = 9;
    /** A point passed less than this long ago still counts. */
    static constexpr double lateToleranceMs = 10.0;

    explicit QuantizedAction (QuantizedActionTarget& target);

    /** Returns whether any of the three values changed (the owner then clears its countdown). */
    bool schedule (int quantizeIndex, double lead, bool waitForNextPoint) noexcept;
    void clear() noexcept;
    bool isPending() const noexcept { return getQuantize() != none; }
    int getQuantize() const noexcept { return quantize.load (std::memory_order_acquire); }
    double getLead() const noexcept { return lead.load (std::memory_order_relaxed); }
    bool getWaitForNextPoint() const noexcept { return waitForNextPoint.load (std::memory_order_relaxed); }

    /** The per-block decision in milliseconds, once the clock has advanced: fires at once when the
        clock is stopped or the point passed less than 10 ms ago, else starts the countdown to the
        next point. Audio thread. */
    void check (const QuantizeClock& clock, QuantizedActionDelay& delay);

    /** The sample-exact per-block step, once the clock has advanced over a block of numSamples:
        fires at the first sample at or after the point when the point fell inside the block,
        at sample 0 when it passed less than 10 ms before the block (unless waiting for the next
        point) or the clock is stopped. Returns the offset it fired at, or -1. Audio thread. */
    int processBlock (const QuantizeClock& clock, int numSamples, double sampleRate);

    /** Runs the pending action from the given sample; clears the record when the target is done. */
    void fire (int sampleOffset = 0);

    /** Swaps the pending values of two records (their targets stay). Audio thread, or under the
        callback lock. */
    void exchange (QuantizedAction& other) noexcept;

private:
    QuantizedActionTarget& target;
    std::atomic<int> quantize { none };
    std::atomic<double> lead { 0.0 };
    std::atomic<bool> waitForNextPoint { false };
};

} // namespace ombra
