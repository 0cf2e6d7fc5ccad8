#pragma once

#include "fx/audio/BusUnit.h"

#include <atomic>

namespace audio
{

/** A gain that glides: each block covers a quarter of the remaining distance to the target, with
    a short linear ramp at the block's start whose length grows with the step, and the new gain
    over the rest. Bypassed, it glides back to 1. Setters: any thread (taken at the next block);
    unit operations: audio thread. */
class GainUnit final : public BusUnit
{
public:
    explicit GainUnit (int channels) : BusUnit (channels) {}

    void setGain (double gain) noexcept { targetGain.store (gain, std::memory_order_relaxed); }
    double getGain() const noexcept { return targetGain.load (std::memory_order_relaxed); }
    void setBypassed (bool shouldBeBypassed) noexcept { bypassed.store (shouldBeBypassed, std::memory_order_relaxed); }
    /** The gain at the end of the last block. Audio thread. */
    double getCurrentGain() const noexcept { return currentGain; }

    void prepare (const PrepareSettings& settings) override;
    void process (ProcessBuffer<float>& buffer) override;
    void release() override {}

private:
    std::atomic<double> targetGain { 1.0 };
    std::atomic<bool> bypassed { false };
    double rampFactor = 1.0, currentGain = 1.0;

    void applyStep (ProcessBuffer<float>& buffer, double newGain, int rampLength) const noexcept;
};

} // namespace audio
