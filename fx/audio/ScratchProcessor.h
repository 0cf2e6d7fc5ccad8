#pragma once

#include "fx/audio/ChannelsBuffer.h"
#include "fx/audio/RingBuffer.h"
#include "fx/audio/ScratchGain.h"
#include "fx/audio/ScratchResampler.h"

namespace audio
{

/** Plays what a ring buffer holds at a variable speed: new input is taken from the ring (in its
    mode, so a reverse ring plays backwards) into a history the resampler reads at a fractional
    position, 16 samples at a time; the speed follows a linear ramp towards its target and the
    gain follows the speed. Set up and released by the owning unit's prepare and release; the rest
    on the audio thread. */
class ScratchProcessor
{
public:
    static constexpr double maxSpeed = 20.0;
    static constexpr int chunkSize = 16;

    ScratchProcessor() = default;
    ScratchProcessor (const ScratchProcessor&) = delete;
    ScratchProcessor& operator= (const ScratchProcessor&) = delete;

    /** Allocates the history for the channels (at most 8) and starts at speed 1; false when it
        cannot be had. The ring is not owned and outlives the processor's use of it. */
    bool setup (int channels, RingBuffer<float>& ring, double sampleRate);
    void release();

    /** A new target (at most 20), reached over rampMs, or at the next chunk for a ramp of 0. */
    void setSpeed (double speed, double rampMs) noexcept;
    /** The duration of the running and later ramps. */
    void setRampTimes (double ms) noexcept { rampMs = ms; }
    void setGainFunction (int index) noexcept { gainStage.setFunction (index); }
    int getGainFunction() const noexcept { return gainStage.getFunction(); }
    double getCurrentSpeed() const noexcept { return currentSpeed; }
    double getTargetSpeed() const noexcept { return targetSpeed; }
    int getRampPosition() const noexcept { return rampPosition; }

    /** Replaces the first n samples of the buffer; returns how many were made, 0 (and the rest of
        the buffer left as it was) as soon as the ring cannot give the input a chunk needs. */
    int process (ProcessBuffer<float>& out, int n) noexcept;

private:
    // The read position sits centre samples into the history; the history is kept in a larger
    // block whose start slides forward with the reading, and is moved back to the block's start
    // only when it reaches the end, instead of after every chunk.
    static constexpr int centre = 64001, stagingSize = 1024, historySize = 4 * centre;

    ScratchResampler resampler;
    ScratchGain gainStage;
    RingBuffer<float>* source = nullptr;
    double sampleRate = 0.0;
    ChannelsBuffer staging, history;
    double rampMs = 0.0, startSpeed = 1.0, currentSpeed = 1.0, targetSpeed = 1.0;
    double readPosition = centre;
    int rampPosition = 0, kernelHalfWidth = 0, base = 0;

    void advanceRamp (int n) noexcept;
    bool processChunk (ProcessBuffer<float>& out, int offset, int n) noexcept;
};

} // namespace audio
