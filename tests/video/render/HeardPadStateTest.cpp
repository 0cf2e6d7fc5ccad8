#include "video/render/HeardPadState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace video_test
{
namespace heard_pad_state_test
{

// The picture shows what is heard: each change the clock tells is heard its latency after it was
// seen, in the order the changes came.
TEST (HeardPadState, EachChangeIsHeardItsLatencyLaterInTheOrderItCame)
{
    struct Case
    {
        const char* what;
        double latencyMs;
        std::vector<std::pair<double, bool>> seen;  // (ms, playing)
        std::vector<std::pair<double, bool>> heard; // (ms, heard then), in time order
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        { "a start and a stop", 100.0, { { 0.0, true }, { 500.0, false } }, { { 99.0, false }, { 100.0, true }, { 599.0, true }, { 600.0, false } } },
        { "a blink shorter than the latency still shows", 100.0, { { 0.0, true }, { 30.0, false } },
          { { 99.0, false }, { 100.0, true }, { 129.0, true }, { 130.0, false } } },
        { "the same state again is no change", 100.0, { { 0.0, true }, { 50.0, true } }, { { 100.0, true }, { 1000.0, true } } },
        { "no latency: heard as seen", 0.0, { { 10.0, true } }, { { 10.0, true } } },
        { "no number is no latency", nan, { { 10.0, true } }, { { 10.0, true } } },
        { "an endless latency is no latency", infinity, { { 10.0, true } }, { { 10.0, true } } },
        { "less than none is none", -50.0, { { 10.0, true } }, { { 10.0, true } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        video::HeardPadState state;
        for (const auto& [at, playing] : c.seen)
            state.see (playing, at, c.latencyMs);
        for (const auto& [at, heard] : c.heard)
            EXPECT_EQ (heard, state.heardAt (at)) << "at " << at << " ms";
        EXPECT_FALSE (state.isChangePending());
    }
}

// A change the clock dates (a start, by the sound the pad played since it) is heard the latency
// after it was computed, not after the look that saw it; never dated before the last look, which
// still saw the pad as it was.
TEST (HeardPadState, AChangeTheClockDatesIsHeardTheLatencyAfterItWasComputedNoEarlierThanTheLastLook)
{
    struct Case
    {
        const char* what;
        double lookedAtMs; // the last look before the change; no number: none
        double seenAtMs, sinceMs, heardFromMs;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        { "within a pass", 0.0, 16.0, 10.0, 106.0 },
        { "behind a slow pass", 0.0, 300.0, 250.0, 150.0 },
        { "older than the last look: from the last look", 100.0, 300.0, 1000.0, 200.0 },
        { "an endless time is no number: as seen", 100.0, 300.0, infinity, 400.0 },
        { "no number: as seen", 0.0, 16.0, nan, 116.0 },
        { "less than none: as seen", 0.0, 16.0, -5.0, 116.0 },
        { "no look before: as far back as told", nan, 300.0, 250.0, 150.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        video::HeardPadState state;
        if (! std::isnan (c.lookedAtMs))
            state.see (false, c.lookedAtMs, 100.0);
        state.see (true, c.seenAtMs, 100.0, c.sinceMs);
        EXPECT_FALSE (state.heardAt (c.heardFromMs - 0.5));
        EXPECT_TRUE (state.heardAt (c.heardFromMs));
    }

    // A stop still to be heard and a start dated as far back as it can be: both are heard, in order.
    video::HeardPadState state;
    state.see (true, 0.0, 100.0);
    state.see (false, 50.0, 100.0);
    state.see (true, 60.0, 100.0, 1000.0);
    EXPECT_TRUE (state.heardAt (149.0));
    EXPECT_TRUE (state.heardAt (150.0)) << "the stop and the start are heard together";
    EXPECT_FALSE (state.isChangePending());
}

// A pad flickering faster than the latency, more often than the changes kept: whatever is lost,
// what is finally heard is what was last seen, never the opposite.
TEST (HeardPadState, AFlickerBeyondWhatIsKeptEndsAsItWasLastSeen)
{
    for (int changes = 1; changes <= 40; ++changes)
    {
        SCOPED_TRACE (changes);
        video::HeardPadState state;
        bool playing = false;
        for (int i = 0; i < changes; ++i)
            state.see (playing = ! playing, (double) i, 1000.0);
        EXPECT_FALSE (state.heardAt (999.0)) << "nothing is heard before the latency";
        EXPECT_EQ (playing, state.lastSeen());
        EXPECT_EQ (playing, state.heardAt (2000.0));
    }
}

} // namespace heard_pad_state_test
} // namespace video_test
