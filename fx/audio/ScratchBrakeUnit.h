#pragma once

#include "fx/audio/BusUnit.h"
#include "fx/audio/ScratchProcessor.h"

#include <atomic>

namespace audio
{

/** What the two tape-stop units share: a ring of recent input played through a scratch processor
    whose speed ramps down over the brake time. At most 8 channels are braked. startBrake and
    stopBrake: audio thread, right before process; setBrakeTime: any thread (taken at the next
    block). */
class ScratchBrakeUnit : public BusUnit
{
public:
    static constexpr double defaultBrakeMs = 250.0;
    static constexpr int guardSamples = 16;

    ScratchBrakeUnit (int channels, double ringMs, bool reverse);

    void startBrake() noexcept { requested = true; }
    void stopBrake() noexcept { requested = false; }
    void setBrakeTime (double ms) noexcept;
    double getBrakeTime() const noexcept { return brakeMs.load (std::memory_order_relaxed); }
    bool isBraking() const noexcept { return braking; }
    /** Whether the brake was asked to run (it starts at the next process). */
    bool isBrakeRequested() const noexcept { return requested; }

    void prepare (const PrepareSettings& settings) override;
    void release() override;

protected:
    RingBuffer<float> ring;
    ScratchProcessor scratch;
    bool requested = false, braking = false;
    double sampleRate = 0.0;

    /** Plays the block from the ring; the first 16 samples stay as they are when the ring cannot
        give the whole block and its look-ahead. */
    void renderFromRing (ProcessBuffer<float>& buffer, int available) noexcept;
    /** The scratch speed a stopped brake waits at. */
    virtual double getRestingSpeed() const noexcept = 0;

private:
    const double ringMs;
    const bool reverse;
    std::atomic<double> brakeMs { defaultBrakeMs };
};

} // namespace audio
