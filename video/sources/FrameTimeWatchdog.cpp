#include "video/sources/FrameTimeWatchdog.h"

#include <atomic>
#include <cmath>

namespace video
{

namespace frame_time_watchdog
{
std::atomic<double> limitMs { FrameTimeWatchdog::defaultLimitMs };
} // namespace frame_time_watchdog

void FrameTimeWatchdog::setLimitMs (double milliseconds)
{
    if (std::isfinite (milliseconds) && milliseconds > 0.0)
        frame_time_watchdog::limitMs = milliseconds;
}

double FrameTimeWatchdog::getLimitMs()
{
    return frame_time_watchdog::limitMs.load();
}

bool FrameTimeWatchdog::record (double milliseconds)
{
    // NaN is no measurement: it neither counts against the shader nor clears its strikes.
    if (tripped || std::isnan (milliseconds))
        return tripped;
    strikes = milliseconds > getLimitMs() ? strikes + 1 : 0;
    tripped = strikes >= strikesToTrip;
    return tripped;
}

void FrameTimeWatchdog::reset() noexcept
{
    strikes = 0;
    tripped = false;
}

} // namespace video
