#pragma once

namespace video
{

/** Decides when a slot's shader takes too long a frame: one that stays over the limit for
    several measured frames in a row holds up every output and is taken off the screen. A single
    slow frame (the first one, or a hiccup of the machine) does not count against it.

    The owner feeds it the measured frame times on the render thread. */
class FrameTimeWatchdog
{
public:
    /** Measured frames over the limit, one after the other, that trip the watchdog. */
    static constexpr int strikesToTrip = 3;
    /** The limit at start: a quarter of a second, far beyond what a live picture can afford. */
    static constexpr double defaultLimitMs = 250.0;

    /** The limit for every watchdog, in milliseconds (NaN and values ≤ 0 are ignored). Any thread. */
    static void setLimitMs (double milliseconds);
    static double getLimitMs();

    /** Counts one measured frame; true once the watchdog has tripped (and from then on). */
    bool record (double milliseconds);
    bool hasTripped() const noexcept { return tripped; }
    /** Forgets what it saw, for a new program. */
    void reset() noexcept;

private:
    int strikes = 0;
    bool tripped = false;
};

} // namespace video
