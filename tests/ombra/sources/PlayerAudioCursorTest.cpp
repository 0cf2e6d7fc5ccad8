/*
 * Checks that ombra::PlayerAudioCursor turns counts of samples heard into positions by using up
 * the played ranges of a MediaSource. The cursor works on the source's own list: advance() trims
 * or drops ranges at its front, so the tests look at both the returned position and what is left.
 * One test writes the list by hand, another lets real loop play fill it.
 */
#include "ombra/sources/MediaSource.h"
#include "ombra/sources/PlayerAudioCursor.h"
#include "tests/ombra/sources/SourceFixtures.h"

#include <gtest/gtest.h>

namespace player_audio_cursor_test
{

using Range = ombra::MediaSource::PlayedRange;

struct CursorFixture : ::testing::Test
{
    ombra::MediaSource media { new ombra::ExtendedAudioFormatReader (new source_fixtures::RampReader (100000, 1000), true, 1, false) };
    ombra::PlayerAudioCursor cursor { &media };

    // Fills the source's list through a reference, so the cursor sees these ranges without
    // anything being rendered.
    void setRanges (std::vector<Range> ranges)
    {
        auto& list = media.getPlayedRanges();
        list.assign (ranges.begin(), ranges.end());
    }
};

TEST_F (CursorFixture, AdvanceWalksTheRangesAndDropsThosePassed)
{
    struct Case
    {
        const char* name;
        std::vector<Range> ranges;
        int n;
        juce::int64 expected;
        std::vector<Range> left;
    };

    // In the first case 300 of the 400 samples use up { 1000, 300 } and 100 go into { 0, 500 },
    // leaving { 100, 400 }. A count ending exactly on a range's end stays there with length 0 and
    // does not jump to the next start; a negative count goes to the end of the last range.
    const Case cases[] = {
        { "over a loop wrap", { { 1000, 300 }, { 0, 500 } }, 400, 100, { { 100, 400 } } },
        { "downwards", { { 5000, -256 } }, 100, 4900, { { 4900, -156 } } },
        { "zero does not move", { { 7, 10 }, { 50, 5 } }, 0, 7, { { 7, 10 }, { 50, 5 } } },
        { "exactly to a range's end", { { 0, 100 }, { 500, 10 } }, 100, 100, { { 100, 0 }, { 500, 10 } } },
        { "past every range", { { 0, 100 }, { 500, 10 } }, 1000, 510, { { 510, 0 } } },
        { "negative resets", { { 0, 100 }, { 500, -10 } }, -1, 490, { { 490, 0 } } },
        { "a stutter's empty range", { { 3000, 0 } }, 128, 3000, { { 3000, 0 } } },
    };

    for (const auto& c : cases)
    {
        setRanges (c.ranges);
        EXPECT_EQ (cursor.advance (c.n), c.expected) << c.name;
        EXPECT_EQ (media.getPlayedRanges(), c.left) << c.name;
    }
}

TEST_F (CursorFixture, FollowsWhatTheMediaSourcePlayed)
{
    media.prepareToPlay (512, 1000);
    media.setLoopRange (1000, 1000);
    media.startLooping();
    media.setNextReadPosition (1900);
    juce::AudioBuffer<float> buffer (2, 512);
    media.getNextAudioBlock ({ &buffer, 0, 256 });

    EXPECT_EQ (cursor.advance (50), 1950);
    // The render left { 1900, 100 } and { 1000, 156 }. 50 samples remain before the wrap, and the
    // other 50 lead from 1000 to 1050.
    EXPECT_EQ (cursor.advance (100), 1050);
    EXPECT_EQ (cursor.reset(), 1156);
    EXPECT_EQ (cursor.setPosition (42), 42);
    EXPECT_EQ (media.getPlayedRanges(), (std::vector<Range> { { 42, 0 } }));
    // isEmpty() is about having a media source, not about ranges still to play.
    EXPECT_FALSE (cursor.isEmpty());
}

TEST (PlayerAudioCursor, WithoutMediaSourceItStandsAtZero)
{
    ombra::PlayerAudioCursor cursor;
    EXPECT_TRUE (cursor.isEmpty());
    EXPECT_EQ (cursor.advance (100), 0);
    EXPECT_EQ (cursor.setPosition (5), 0);
    EXPECT_EQ (cursor.reset(), 0);
}

} // namespace player_audio_cursor_test
