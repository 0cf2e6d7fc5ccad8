/*
 * Checks how a clip's length, a given tempo and the pack's tempo become a loop tempo and a count
 * of beats. estimateTempo takes bpm and beats by reference: bpm brings in the given tempo and
 * leaves as the estimate, with 0 for none. Its result tells whether the call changed them.
 */
#include "engine/packs/MediaTempo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pack_tests
{

namespace tempo = marlowfen_engine::media_tempo;

struct TempoCase
{
    const char* what;
    double seconds, givenBpm, packBpm;
    double bpm;
    int beats;
};

TEST (MediaTempo, ALengthBecomesLoopTempoAndBeats)
{
    // Beats are seconds x tempo / 60: 4 s at 120 gives 8. A 50 s clip gets no tempo of its own but
    // still counts beats: 50 x 90 / 60 = 75 at the pack's tempo, or 100 at 120 when the pack gives
    // none.
    const TempoCase cases[] = {
        { "a 4 s loop is 8 beats at 120", 4.0, 0.0, 0.0, 120.0, 8 },
        { "a 0.3 s hit keeps no tempo", 0.3, 0.0, 0.0, 0.0, 1 },
        { "a 1 s clip is 2 beats at 120", 1.0, 0.0, 0.0, 120.0, 2 },
        { "a 50 s clip counts beats at 120 without a pack", 50.0, 0.0, 0.0, 0.0, 100 },
        { "a 50 s clip counts beats at the pack's tempo", 50.0, 0.0, 90.0, 0.0, 75 },
        { "a given tempo halves the guess", 4.0, 60.0, 0.0, 60.0, 4 },
        { "a given tempo doubles the guess", 4.0, 240.0, 0.0, 240.0, 16 },
        { "a given tempo near the guess keeps it", 4.0, 118.0, 0.0, 120.0, 8 },
        { "no length", 0.0, 0.0, 0.0, 0.0, 1 },
        { "a negative length", -3.0, 0.0, 0.0, 0.0, 1 },
        { "an infinite length", std::numeric_limits<double>::infinity(), 0.0, 0.0, 0.0, 0 },
    };

    for (const auto& c : cases)
    {
        double bpm = c.givenBpm;
        int beats = 0;
        tempo::estimateTempo (c.seconds, bpm, beats, c.packBpm);
        EXPECT_NEAR (bpm, c.bpm, 1e-9) << c.what;
        EXPECT_EQ (beats, c.beats) << c.what;
    }
}

TEST (MediaTempo, NaNLengthsAndTemposGiveNoBeats)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN tempo falls back to 120 here, so 10 s make 20 beats.
    EXPECT_EQ (tempo::beatsFromDuration (nan, 10.0, 0.0), 5 * 4);
    EXPECT_EQ (tempo::beatsFromDuration (120.0, nan, 0.0), 0);
    // At 120 this length would be 2e300 beats, far beyond an int, so the count is 0.
    EXPECT_EQ (tempo::beatsFromDuration (120.0, 1.0e300, 0.0), 0);
    EXPECT_EQ (tempo::validBpm (50.0), 0.0);
    EXPECT_EQ (tempo::validBpm (299.0), 299.0);
    EXPECT_EQ (tempo::validBpm (nan), 0.0);
}

TEST (MediaTempo, AGivenTempoThatIsNoFiniteNumberCountsAsNone)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN(), huge = std::numeric_limits<double>::infinity();
    const TempoCase cases[] = {
        { "a 4 s loop given NaN", 4.0, nan, 0.0, 120.0, 8 },
        { "a 4 s loop given infinity", 4.0, huge, 0.0, 120.0, 8 },
        { "a 50 s clip given NaN counts beats at the pack's tempo", 50.0, nan, 90.0, 0.0, 75 },
        { "a 50 s clip given infinity", 50.0, huge, 0.0, 0.0, 100 },
        { "a 0.3 s hit given NaN", 0.3, nan, 0.0, 0.0, 1 },
    };

    for (const auto& c : cases)
    {
        double bpm = c.givenBpm;
        // Beats start at the expected value, so the true result below can come only from the bad
        // tempo being replaced.
        int beats = c.beats;
        EXPECT_TRUE (tempo::estimateTempo (c.seconds, bpm, beats, c.packBpm)) << c.what;
        EXPECT_NEAR (bpm, c.bpm, 1e-9) << c.what;
        EXPECT_EQ (beats, c.beats) << c.what;
    }
}

TEST (MediaTempo, TheEstimateSaysWhetherItChangedAnything)
{
    double bpm = 120.0;
    int beats = 8;
    EXPECT_FALSE (tempo::estimateTempo (4.0, bpm, beats, 0.0));
    // One wrong value is enough for a change, even with the tempo already right.
    beats = 7;
    EXPECT_TRUE (tempo::estimateTempo (4.0, bpm, beats, 0.0));
    EXPECT_EQ (beats, 8);
}

} // namespace pack_tests
