#include "engine/tempo/TempoTapper.h"
#include "control/EventTime.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace
{

/** A tapper fed from a list of tap times; returns what each tap answered. */
struct TapSequence
{
    double now = 0.0;
    marlowfen_engine::TempoTapper tapper { [this] { return now; } };

    std::vector<bool> tapAt (const std::vector<double>& times)
    {
        std::vector<bool> results;
        for (auto t : times)
        {
            now = t;
            results.push_back (tapper.tap());
        }
        return results;
    }
};

struct TapCase
{
    const char* name;
    std::vector<double> times;
    bool lastAccepted;
    double bpm;
};

class TempoTapperCases : public testing::TestWithParam<TapCase> {};

TEST_P (TempoTapperCases, TempoOfTheAgreeingTrailingTaps)
{
    const auto& c = GetParam();
    TapSequence taps;
    const auto results = taps.tapAt (c.times);
    EXPECT_EQ (results.back(), c.lastAccepted) << c.name;
    EXPECT_NEAR (taps.tapper.getBpm(), c.bpm, 1e-9) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Table, TempoTapperCases, testing::Values (
    TapCase { "three taps", { 0, 500, 1000 }, false, 0 },
    TapCase { "four taps", { 0, 500, 1000, 1500 }, true, 120 },
    TapCase { "a stumble", { 0, 500, 1000, 1500, 1560 }, false, 0 },
    TapCase { "within ten percent", { 0, 500, 1020, 1500, 2000 }, true, 120 },
    TapCase { "after a pause, three new taps", { 0, 500, 1000, 1500, 9000, 9400, 9800 }, false, 0 },
    TapCase { "after a pause, four new taps", { 0, 500, 1000, 1500, 9000, 9400, 9800, 10200 }, true, 150 },
    TapCase { "too fast is clamped", { 0, 50, 100, 150 }, true, 1019 },
    TapCase { "taps standing still", { 100, 100, 100, 100 }, false, 0 },
    TapCase { "a clock going backwards", { 1000, 500, 0, -500 }, false, 0 },
    TapCase { "a clock answering NaN", { 0, 500, std::nan (""), 1500, 2000 }, false, 0 }));

TEST (TempoTapper, KeepsOnlyTheLastSixteenTaps)
{
    // The first interval is 540 ms, the fifteen after it 500 ms: all agree, so the tempo would
    // be 119.4 BPM were the first tap still counted.
    TapSequence taps;
    std::vector<double> times { 0.0 };
    for (int i = 0; i < 16; ++i)
        times.push_back (540.0 + i * 500.0);
    EXPECT_TRUE (taps.tapAt (times).back());
    EXPECT_DOUBLE_EQ (taps.tapper.getBpm(), 120.0);
}

TEST (TempoTapper, UsesTheHighResolutionCounterByDefault)
{
    // Taps a tenth of a millisecond apart: a clock in whole milliseconds, or none, sees them
    // standing still; the high-resolution counter sees the fastest tempo. A tap held up by a busy
    // machine breaks the agreement only until four taps agree again.
    marlowfen_engine::TempoTapper tapper;
    bool tempoFound = false;

    for (int i = 0; i < 1000 && ! tempoFound; ++i)
    {
        const auto last = juce::Time::getMillisecondCounterHiRes();
        while (juce::Time::getMillisecondCounterHiRes() < last + 0.1)
            ;
        tempoFound = tapper.tap();
    }

    EXPECT_TRUE (tempoFound);
    EXPECT_EQ (tapper.getBpm(), marlowfen_engine::TempoTapper::rangeStart + marlowfen_engine::TempoTapper::rangeLength);
}

TEST (TempoTapper, TimesEachTapWhenItsEventHappenedNotWhenItArrives)
{
    // Four taps half a second apart reach the tapper together, as from a message thread that was
    // held up: each carries the time its press happened.
    marlowfen_engine::TempoTapper tapper;
    const auto now = juce::Time::getCurrentTime();
    bool accepted = false;
    for (int i = 0; i < 4; ++i)
    {
        const control::EventTime::Scope pressed (now - juce::RelativeTime::milliseconds (1500 - 500 * i));
        accepted = tapper.tap();
    }
    EXPECT_TRUE (accepted);
    EXPECT_NEAR (tapper.getBpm(), 120.0, 1.0);

    // Without a marked event a tap is timed as it arrives, and a marked time is only believed
    // back to a limit: a wall clock set back an hour meanwhile does not make a tap an hour old.
    const auto before = juce::Time::getMillisecondCounterHiRes();
    EXPECT_GE (control::EventTime::counterWhenItHappened(), before);
    const control::EventTime::Scope fromAnHourAgo (now - juce::RelativeTime::hours (1.0));
    EXPECT_GE (control::EventTime::counterWhenItHappened(), before - control::EventTime::longestAgeMs - 1.0);
}

} // namespace
