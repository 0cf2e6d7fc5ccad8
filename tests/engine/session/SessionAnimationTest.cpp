/*
 * Steps the pad grid's light shows by hand on a fake grid, then plays them through the timed
 * player. By hand, a show is advanced until it says it is over, and the lit pads after each step
 * become a line of text to compare. The player moves on through the message loop, so a show
 * finishes only while messages run. When a show ends or is stopped, the player refreshes the grid
 * so that the pads show their own state again.
 */
#include "engine/session/SessionAnimationTopBottom.h"
#include "engine/session/SessionAnimationTopBottomTop.h"
#include "engine/session/SessionAnimationTopleftBottomright.h"
#include "engine/session/SessionAnimations.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace session_animation_tests
{

using namespace marlowfen_engine;

/** A grid of pads that keeps what each shows and counts the refreshes. */
struct FakeGrid : AnimationGrid
{
    FakeGrid (int c, int r) : columns (c), rows (r) {}
    int getRowCount() const override { return rows; }
    int getColumnCount() const override { return columns; }
    // Counts calls that switch a pad off as well as on, even when the pad already is in that
    // state.
    void setPadLit (int column, int row, bool on) override
    {
        ++calls;
        if (on) lit.insert ({ column, row }); else lit.erase ({ column, row });
    }
    void refreshPads() override { ++refreshes; lit.clear(); }

    /** The lit pads as text, e.g. "0,1 1,1" ("" when dark). */
    std::string frame() const
    {
        // The set is ordered by column and then row, so the text does not depend on the order in
        // which a show lights its pads.
        std::string out;
        for (const auto& [c, r] : lit)
            out += (out.empty() ? "" : " ") + std::to_string (c) + "," + std::to_string (r);
        return out;
    }

    int columns, rows, calls = 0, refreshes = 0;
    std::set<std::pair<int, int>> lit;
};

/** Every frame of a show, from its first step to the one after which it ends. */
std::vector<std::string> framesOf (SessionAnimation& animation, FakeGrid& grid)
{
    std::vector<std::string> frames;
    animation.reset();
    // The frame is taken even when advance() returns false, so the closing dark grid is part of
    // the result. The limit of 1000 frames ends the loop for a show that would go on for ever.
    for (bool more = true; more && frames.size() < 1000;)
    {
        more = animation.advance();
        frames.push_back (grid.frame());
    }
    return frames;
}

std::string row (int r, int columns)
{
    std::string out;
    for (int c = 0; c < columns; ++c)
        out += (c == 0 ? "" : " ") + std::to_string (c) + "," + std::to_string (r);
    return out;
}

struct Show
{
    const char* name;
    int columns, rows;
    std::function<std::unique_ptr<SessionAnimation> (AnimationGrid&)> make;
    int intervalMs;
    std::vector<std::string> frames;
};

TEST (SessionAnimations, EachShowLightsItsLinesBetweenDarkGrids)
{
    auto topBottom = [] (AnimationGrid& g) { return std::make_unique<SessionAnimationTopBottom> (g); };
    auto andBack = [] (AnimationGrid& g) { return std::make_unique<SessionAnimationTopBottomTop> (g); };
    auto diagonal = [] (AnimationGrid& g) { return std::make_unique<SessionAnimationTopleftBottomright> (g); };

    std::vector<std::string> eightRows { "" };
    for (int r = 0; r < 8; ++r)
        eightRows.push_back (row (r, 8));
    eightRows.push_back ("");

    // For the shows that light pads, the interval is 600 ms divided by the number of frames
    // without the first and last, rounded: 600 / 8 = 75, 600 / 7 = 85.7 gives 86, and 600 / 9 =
    // 66.7 gives 67. A grid without pads has no frames in between and expects 1 ms.
    const std::vector<Show> shows {
        { "top to bottom, 8 rows", 8, 8, topBottom, 75, eightRows },
        { "and back, 4 rows", 2, 4, andBack, 86, { "", row (0, 2), row (1, 2), row (2, 2), row (3, 2), row (2, 2), row (1, 2), row (0, 2), "" } },
        { "diagonals, 3 x 3", 3, 3, diagonal, 67,
          { "", "", "", "0,0", "0,1 1,0", "0,2 1,1 2,0", "1,2 2,1", "2,2", "", "", "" } },
        { "no rows", 4, 0, topBottom, 1, { "", "" } },
        { "diagonals of no grid", 0, 0, diagonal, 1, { "", "" } },
    };

    for (const auto& show : shows)
    {
        FakeGrid grid (show.columns, show.rows);
        auto animation = show.make (grid);
        EXPECT_EQ (animation->getStepIntervalMs(), show.intervalMs) << show.name;
        EXPECT_EQ (animation->getDurationMs(), 600) << show.name;
        EXPECT_EQ (framesOf (*animation, grid), show.frames) << show.name;
        // Played again after a reset, it shows the same.
        EXPECT_EQ (framesOf (*animation, grid), show.frames) << show.name << " again";
    }
}

TEST (SessionAnimations, APlayedShowEndsWithEveryPadShowingItsStateAgain)
{
    FakeGrid grid (3, 2);
    SessionAnimations player (grid);
    ASSERT_EQ (player.getNumAnimations(), 3);

    player.startAnimation (0);
    EXPECT_TRUE (player.isPlaying());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! player.isPlaying(); }));
    EXPECT_EQ (grid.refreshes, 1);
    EXPECT_EQ (grid.calls, 6 * 4); // steps -1, 0, 1 and 2 over six pads

    // A show stopped half-way also gives the pads back; a second stop changes nothing.
    player.startAnimation (2);
    player.stopAnimation();
    player.stopAnimation();
    // One refresh came from the show that ran out and one from the first of the two stops.
    EXPECT_EQ (grid.refreshes, 2);
    EXPECT_FALSE (player.isPlaying());

    player.startAnimation (7); // no such show
    EXPECT_FALSE (player.isPlaying());
}

TEST (SessionAnimations, RandomPicksCoverEveryShow)
{
    FakeGrid grid (2, 2);
    SessionAnimations player (grid);
    // A fixed seed makes the picks repeatable. No messages run between them, so each start
    // replaces a show that has not finished.
    player.setRandomSeed (3);
    std::set<int> picked;
    for (int i = 0; i < 60; ++i)
    {
        player.startRandomAnimation();
        picked.insert (player.getCurrentAnimation());
    }
    player.stopAnimation();
    EXPECT_EQ (picked, (std::set<int> { 0, 1, 2 }));
}

} // namespace session_animation_tests
