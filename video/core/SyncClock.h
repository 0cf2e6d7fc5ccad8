#pragma once

namespace video
{

/** What the render thread reads of the session's pads and beat clock, in milliseconds. Render
    thread only; no locks, no allocation. */
class SyncClock
{
public:
    /** The position of the slot's pad source; 0 when the slot has no playing pad. */
    virtual double getPadPosition (int slot) = 0;

    /** The slot's pad's elapsed play time; 0 when the slot has no playing pad. */
    virtual double getPadPlayTime (int slot) = 0;

    /** Whether the slot's pad plays now, as its sound does. The session tells the controller of a
        start or a stop on the message thread, which may be busy for several frames; the render
        thread starts and stops the slot's picture from this in the pass it changes. */
    virtual bool isPadPlaying (int slot) = 0;

    /** How long after a pad's sound is computed it is heard (the output's look-ahead and the
        device's latency); the picture waits as long. */
    virtual double getOutputLatencyMs() = 0;

    /** The beat clock's running total: 500 units a beat. */
    virtual double getClockValue() = 0;

protected:
    ~SyncClock() = default;
};

} // namespace video
