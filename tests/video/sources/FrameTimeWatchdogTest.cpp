#include "video/sources/FrameTimeWatchdog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace video_test
{
namespace frame_time_watchdog_test
{

using video::FrameTimeWatchdog;

TEST (FrameTimeWatchdog, TripsOnlyOnSeveralSlowFramesInARow)
{
    const auto nan = std::nan ("");
    struct Case
    {
        const char* name;
        std::vector<double> frames;
        bool tripped;
    };
    const Case cases[] = {
        { "three slow frames in a row", { 300, 300, 300 }, true },
        { "a fast frame between clears the count", { 300, 300, 10, 300, 300 }, false },
        { "a slow first frame alone", { 5000, 10, 10, 10 }, false },
        { "exactly at the limit is not over it", { 250, 250, 250, 250 }, false },
        { "no measurement neither counts nor clears", { 300, nan, 300, nan, 300 }, true },
        { "infinitely slow", { INFINITY, INFINITY, INFINITY }, true },
        { "negative times from a broken clock", { -1, -1e300, -1, -1 }, false },
        { "once tripped it stays so", { 300, 300, 300, 1, 1, 1 }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FrameTimeWatchdog watchdog;
        for (const auto frame : c.frames)
            watchdog.record (frame);
        EXPECT_EQ (c.tripped, watchdog.hasTripped());
        watchdog.reset();
        EXPECT_FALSE (watchdog.hasTripped());
    }
}

TEST (FrameTimeWatchdog, TheLimitIgnoresValuesThatAreNoLimit)
{
    for (const double value : { std::nan (""), 0.0, -5.0 })
    {
        FrameTimeWatchdog::setLimitMs (value);
        EXPECT_EQ (FrameTimeWatchdog::defaultLimitMs, FrameTimeWatchdog::getLimitMs()) << value;
    }
    FrameTimeWatchdog::setLimitMs (20.0);
    FrameTimeWatchdog watchdog;
    for (int i = 0; i < FrameTimeWatchdog::strikesToTrip; ++i)
        watchdog.record (21.0);
    EXPECT_TRUE (watchdog.hasTripped());
    FrameTimeWatchdog::setLimitMs (FrameTimeWatchdog::defaultLimitMs);
}

} // namespace frame_time_watchdog_test
} // namespace video_test
