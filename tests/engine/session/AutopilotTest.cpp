/*
 * Runs the autopilot's three patterns first on their own and then inside the autopilot, against a
 * fake grid that notes each request to play or stop a pad. A lone pattern is configured, then
 * stepped through the beats and made to deliver its actions after each step, so a request can be
 * matched to its beat. In the autopilot tests processBeats stands for the audio thread's block,
 * and the requests it leads to are awaited on the message loop. The grid's list of requests has no
 * lock, so it must be filled and read on one thread.
 */
#include "engine/session/Autopilot.h"
#include "engine/session/AutopilotModelLine.h"
#include "engine/session/AutopilotModelLineBounce.h"
#include "engine/session/AutopilotModelRandom.h"
#include "services/google_analytics/DummyTracker.h"
#include "services/settings/Setting.h"
#include "services/settings/SettingsManager.h"
#include "services/settings/SettingsProvider.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <climits>
#include <set>
#include <thread>

namespace autopilot_tests
{

using namespace marlowfen_engine;
using Guard = test_support::AllocationGuard;

struct Request
{
    int column, row;
    bool on;
    int quantizeIndex;
    bool operator== (const Request& o) const { return column == o.column && row == o.row && on == o.on && quantizeIndex == o.quantizeIndex; }
};

std::ostream& operator<< (std::ostream& out, const Request& r)
{
    return out << (r.on ? "on " : "off ") << r.column << "," << r.row << " q" << r.quantizeIndex;
}

/** An 8 x 8 grid whose pads' media, quantisation and play modes the test sets; it notes every request. */
struct FakeGrid : AutopilotGrid
{
    // The size given to the autopilot and also the stride of media: pad (3, 2) has flag 3 * 8 + 2
    // = 26, however few columns and rows the grid has.
    static constexpr int n = 8;

    FakeGrid (int c, int r) : columns (c), rows (r)
    {
        // Before C++20 a default-made atomic holds no value, so each flag is stored before its
        // first read.
        for (auto& m : media) m.store (false);
    }

    int getGridSize() const override { return n; }
    int getColumnCount() const override { return columns; }
    int getRowCount() const override { return rows; }
    bool hasPad (int column, int row) const override { return column >= 0 && row >= 0 && column < columns && row < rows; }
    // hasPad is asked first, so a place outside the grid reads as empty instead of indexing past
    // media.
    bool holdsMedia (int column, int row) const override { return hasPad (column, row) && media[(std::size_t) (column * n + row)].load(); }
    // The same index for every pad, and not the 3 that other requests carry, so tests can tell the
    // two kinds of stop apart.
    int getQuantizeIndex (int, int) const override { return 5; }
    int getPlayMode (int column, int) const override { return column == 0 ? 0 : 1; }
    void requestFromAutopilot (int column, int row, bool play, int q) override { requests.push_back ({ column, row, play, q }); }

    void load (int column, int row, bool on = true) { media[(std::size_t) (column * n + row)].store (on); }
    void loadAll (bool on = true) { for (int c = 0; c < columns; ++c) for (int r = 0; r < rows; ++r) load (c, r, on); }

    int columns, rows;
    // Atomic because a test loads and empties pads while another thread is stepping the autopilot.
    std::array<std::atomic<bool>, n * n> media;
    std::vector<Request> requests;
};

/** Steps a model over beats at a quarter beat a block and collects its actions as they are delivered. */
struct ModelRun
{
    /** The stop of every pad that configure asks for is taken out of the way first. */
    ModelRun (AutopilotModel& m, FakeGrid& g) : model (m), grid (g)
    {
        model.deliverActions (grid);
        grid.requests.clear();
    }

    // Runs up to and including lastBeat, and goes on from there when called again: after until
    // (4.0) the next step is beat 4.25. Quarter beats are exact in a double, so beats can be
    // compared for equality.
    void until (double lastBeat, double stepBeats = 0.25)
    {
        for (; beat <= lastBeat; beat += stepBeats)
        {
            const auto before = grid.requests.size();
            model.advance (beat);
            model.deliverActions (grid);
            // One entry for each request this step delivered, so beats[i] belongs to requests[i]
            // as long as the test does not clear the requests in between.
            for (auto i = before; i < grid.requests.size(); ++i)
                beats.push_back (beat);
        }
    }

    AutopilotModel& model;
    FakeGrid& grid;
    double beat = 0.0;
    std::vector<double> beats;   // the beat of each request
};

/** The rows a line pattern starts, in order, with the beat at which each starts. */
std::vector<std::pair<double, int>> lineStarts (const FakeGrid& grid, const std::vector<double>& beats)
{
    std::vector<std::pair<double, int>> starts;
    for (std::size_t i = 0; i < grid.requests.size(); ++i)
        if (grid.requests[i].on && (starts.empty() || starts.back().second != grid.requests[i].row))
            starts.push_back ({ beats[i], grid.requests[i].row });
    return starts;
}

TEST (AutopilotModels, AnEmptyGridNeverSteps)
{
    FakeGrid grid (4, 4);
    AutopilotModelLine lines;
    AutopilotModelLineBounce bounce;
    AutopilotModelRandom random;
    for (AutopilotModel* model : std::initializer_list<AutopilotModel*> { &lines, &bounce, &random })
    {
        model->configure (grid, 4.0);
        EXPECT_TRUE (model->isAllEmpty());
        ModelRun run (*model, grid);
        run.until (64.0);
        EXPECT_TRUE (grid.requests.empty()) << model->getName();
    }
}

TEST (AutopilotModels, LinesMoveTwoBeatsBeforeEachBoundaryAndStartPadsOfTheRow)
{
    AutopilotModel::seedRandomForThisThread (7);
    FakeGrid grid (4, 4);
    grid.loadAll();
    grid.load (3, 2, false);
    AutopilotModelLine lines;
    lines.configure (grid, 16.0);
    lines.setMaxPlayingPads (2);
    ModelRun run (lines, grid);
    run.until (64.0);

    // Boundaries fall at 16, 32, 48 and 64, and each move comes 2 beats sooner; the first row
    // starts at once and the fifth start wraps to row 0.
    const std::vector<std::pair<double, int>> expected { { 0.0, 0 }, { 14.0, 1 }, { 30.0, 2 }, { 46.0, 3 }, { 62.0, 0 } };
    EXPECT_EQ (lineStarts (grid, run.beats), expected);

    // Each change stops every pad of the old row and starts two loaded pads of the new one.
    std::size_t i = 0;
    // i walks through the requests in order: 2 starts, then four times 4 stops and 2 starts, 26 in
    // all. The check after the loop finds any request beyond these.
    for (int change = 0; change < (int) expected.size(); ++change)
    {
        for (int column = 0; change > 0 && column < 4; ++column, ++i)
        {
            EXPECT_EQ (grid.requests[i], (Request { column, expected[(std::size_t) change - 1].second, false, 5 }));
        }

        std::set<int> started;
        for (int k = 0; k < 2; ++k, ++i)
        {
            ASSERT_LT (i, grid.requests.size());
            const auto& r = grid.requests[i];
            EXPECT_TRUE (r.on);
            EXPECT_EQ (r.row, expected[(std::size_t) change].second);
            EXPECT_TRUE (grid.holdsMedia (r.column, r.row)) << r;
            started.insert (r.column);
        }
        EXPECT_EQ (started.size(), 2u);
    }
    EXPECT_EQ (i, grid.requests.size());
}

TEST (AutopilotModels, LinesSkipEmptyRowsAndSurviveAGridEmptiedUnderThem)
{
    FakeGrid grid (4, 4);
    grid.loadAll();
    for (int c = 0; c < 4; ++c)
        grid.load (c, 1, false);

    AutopilotModelLine lines;
    lines.configure (grid, 16.0);
    ModelRun run (lines, grid);
    run.until (20.0);
    const std::vector<std::pair<double, int>> expected { { 0.0, 0 }, { 14.0, 2 } };
    EXPECT_EQ (lineStarts (grid, run.beats), expected);

    // Every pad emptied after the grid was read: the step gives up instead of looking for ever.
    grid.loadAll (false);
    // Eleven more moves come due up to beat 200, at 30, 46 and so on to 190, and not even a stop
    // is requested.
    const auto before = grid.requests.size();
    run.until (200.0);
    EXPECT_EQ (grid.requests.size(), before);
}

TEST (AutopilotModels, BounceLinesRunDownAndBackUp)
{
    FakeGrid grid (3, 4);
    grid.loadAll();
    AutopilotModelLineBounce bounce;
    bounce.configure (grid, 4.0);
    ModelRun run (bounce, grid);
    run.until (40.0);

    std::vector<int> rows;
    for (const auto& [beat, row] : lineStarts (grid, run.beats))
        rows.push_back (row);
    const std::vector<int> expected { 0, 1, 2, 3, 2, 1, 0, 1, 2, 3 };
    ASSERT_GE (rows.size(), expected.size());
    EXPECT_EQ (std::vector<int> (rows.begin(), rows.begin() + (long) expected.size()), expected);
}

/** Replays the requests to know which pads play; returns the most that played at once. */
int mostPlaying (const std::vector<Request>& requests)
{
    // A set, so a pad started twice counts once and stopping a silent pad changes nothing. The
    // count is taken after each request: with a maximum of 2, a start sent ahead of the stop that
    // makes room for it would show as 3.
    std::set<std::pair<int, int>> playing;
    std::size_t most = 0;
    for (const auto& r : requests)
    {
        if (r.on) playing.insert ({ r.column, r.row }); else playing.erase ({ r.column, r.row });
        most = std::max (most, playing.size());
    }
    return (int) most;
}

TEST (AutopilotModels, RandomStartsOnePadEveryAdvanceAndKeepsTheMaximum)
{
    AutopilotModel::seedRandomForThisThread (11);
    FakeGrid grid (3, 3);
    grid.loadAll();
    AutopilotModelRandom random;
    random.configure (grid, 8.0);
    random.setMaxPlayingPads (2);
    ModelRun run (random, grid);
    run.until (256.0);

    std::vector<std::pair<int, int>> picks;
    for (std::size_t i = 0; i < grid.requests.size(); ++i)
        if (grid.requests[i].on)
        {
            picks.push_back ({ grid.requests[i].column, grid.requests[i].row });
            // The first step at once, then every 8 beats, a beat (the step's quantisation) ahead.
            if (picks.size() > 1)
            {
                EXPECT_EQ (std::fmod (run.beats[i] + 1.0, 8.0), 0.0) << "beat " << run.beats[i];
            }
        }

    // One pick at beat 0 and 32 more from beat 7 to beat 255, 8 beats apart.
    EXPECT_EQ (picks.size(), 33u);
    EXPECT_LE (mostPlaying (grid.requests), 2);

    // The picks come in rounds: all nine pads, then the seven that were not playing when the round
    // began; a pad comes back only in a later round.
    std::size_t begin = 0;
    // With 33 picks the rounds checked begin at picks 0, 9, 16 and 23. A fifth would need 37
    // picks, so the last three are left out.
    for (std::size_t size = 9; begin + size <= picks.size(); begin += size, size = 7)
    {
        std::set<std::pair<int, int>> round (picks.begin() + (long) begin, picks.begin() + (long) (begin + size));
        EXPECT_EQ (round.size(), size) << "round from pick " << begin;
        // The two picks before a round are the pads still playing when it began, as the maximum is
        // 2. The first round has none before it, and begin >= back keeps the index from going
        // below zero there.
        for (std::size_t back = 1; back <= 2 && begin >= back; ++back)
            EXPECT_EQ (round.count (picks[begin - back]), 0u) << "round from pick " << begin;
    }
}

TEST (AutopilotModels, RandomPassesOverPadsEmptiedSinceTheyBecameCandidates)
{
    AutopilotModel::seedRandomForThisThread (5);
    FakeGrid grid (3, 3);
    grid.loadAll();
    AutopilotModelRandom random;
    random.configure (grid, 4.0);
    ModelRun run (random, grid);
    run.until (4.0);

    // From here only (2, 1) can be started, though all nine pads were loaded when the model was
    // configured. Stops of pads already playing may still come, so only starts are judged.
    grid.loadAll (false);
    grid.load (2, 1);
    grid.requests.clear();
    run.until (64.0);
    for (const auto& r : grid.requests)
    {
        if (r.on)
        {
            EXPECT_EQ (r, (Request { 2, 1, true, 3 }));
        }
    }

    grid.loadAll (false);
    grid.requests.clear();
    run.until (128.0);
    for (const auto& r : grid.requests)
        EXPECT_FALSE (r.on) << r;
}

TEST (AutopilotModels, SixtyFourBarsRepeatWithTheSameSeed)
{
    auto play = [] (std::uint32_t seed, AutopilotModel& model)
    {
        // Seeded before configure, so random draws made there are repeated as well. The grid is
        // new in each call but the model is not: configure must clear what the last run left in
        // it, or the repeat would differ.
        AutopilotModel::seedRandomForThisThread (seed);
        FakeGrid grid (8, 8);
        grid.loadAll();
        grid.load (3, 3, false);
        model.configure (grid, 4.0);
        model.setMaxPlayingPads (3);
        ModelRun run (model, grid);
        run.until (64 * 4.0);
        return grid.requests;
    };

    AutopilotModelLine lines;
    AutopilotModelLineBounce bounce;
    AutopilotModelRandom random;
    for (AutopilotModel* model : std::initializer_list<AutopilotModel*> { &lines, &bounce, &random })
    {
        const auto first = play (1234, *model);
        EXPECT_GT (first.size(), 40u) << model->getName();
        EXPECT_EQ (play (1234, *model), first) << model->getName();
        EXPECT_NE (play (99, *model), first) << model->getName();
    }
}

//==============================================================================
/** The three autopilot settings, stored under the program's ids. */
struct AutopilotSettings : settings::SettingsProvider
{
    int getNumSettings() const override { return 3; }
    void getSettingIds (juce::Array<int>& ids) const override
    {
        ids.addArray ({ Autopilot::patternSettingId, Autopilot::advanceSpeedSettingId, Autopilot::maxPlayingPadsSettingId });
    }
    void describeSetting (int id, settings::Setting& setting) override
    {
        setting.defineHidden (id == Autopilot::patternSettingId ? "Autopilot Pattern"
                              : id == Autopilot::advanceSpeedSettingId ? "Autopilot Advance Speed" : "Autopilot Max Number of Playing Pads",
                              settings::PropertyValue (id == Autopilot::patternSettingId ? 0 : 1));
    }
};

/** Notes the events reported. */
struct EventTracker : google_analytics::DummyTracker
{
    void trackEvent (const juce::String& category, const juce::String& action, const juce::String& label, int, bool) override
    {
        events.add (category + "/" + action + "/" + label);
    }
    juce::StringArray events;
};

// The autopilot on a full 4 x 4 grid. It is declared last because it is given the grid, the
// manager and the tracker: it is made after them and destroyed before them.
struct AutopilotFixture : testing::Test
{
    AutopilotFixture()
    {
        manager.addProvider (provider);
        // The order of adding gives the stored pattern numbers: 0 Lines, 1 Bounce Lines, 2 Random.
        autopilot.addModel (std::make_unique<AutopilotModelLine>());
        autopilot.addModel (std::make_unique<AutopilotModelLineBounce>());
        autopilot.addModel (std::make_unique<AutopilotModelRandom>());
        grid.loadAll();
    }

    // Stores the value and runs the messages posted by then, so a change that travels by message
    // has arrived on return.
    void set (int id, int value)
    {
        manager.setValue (id, settings::PropertyValue (value));
        test_support::runPostedMessages();
    }

    // Counts the stops sent with quantize index q: 5 is the pads' own, used when a pattern clears
    // the grid, and 3 goes with the stops of pads that do not loop.
    int offsWithQuantize (int q) const
    {
        int count = 0;
        for (const auto& r : grid.requests)
            count += ! r.on && r.quantizeIndex == q ? 1 : 0;
        return count;
    }

    settings::SettingsManager manager;
    AutopilotSettings provider;
    FakeGrid grid { 4, 4 };
    EventTracker tracker;
    Autopilot autopilot { grid, &manager, &tracker };
};

TEST_F (AutopilotFixture, SettingsGiveTheAdvanceAndTheMaximumOfPlayingPads)
{
    EXPECT_EQ (autopilot.getPatternNames(), juce::StringArray ({ "Lines", "Bounce Lines", "Random" }));

    struct Speed { int stored; double beats; };
    // Stored values double from 4 beats at 0: 2 gives 4 * 2 * 2 = 16 and 5 gives 128. 6, 7 and -1
    // are out of range and fall back to 8 beats.
    for (const auto s : { Speed { 0, 4 }, Speed { 2, 16 }, Speed { 5, 128 }, Speed { 6, 8 }, Speed { 7, 8 }, Speed { -1, 8 } })
    {
        set (Autopilot::advanceSpeedSettingId, s.stored);
        EXPECT_EQ (autopilot.getAdvanceBeats(), s.beats) << s.stored;
    }

    struct Pads { int stored, count; };
    // The count is the stored value plus one, kept within 1 to 8. INT_MAX checks that adding one
    // does not overflow into a negative count, which would end as 1.
    for (const auto p : { Pads { 0, 1 }, Pads { 1, 2 }, Pads { 6, 7 }, Pads { 20, 8 }, Pads { -9, 1 }, Pads { INT_MAX, 8 } })
    {
        set (Autopilot::maxPlayingPadsSettingId, p.stored);
        EXPECT_EQ (autopilot.getMaxPlayingPads(), p.count) << p.stored;
    }
}

TEST_F (AutopilotFixture, SwitchingOnStopsTheGridAndSwitchingOffStopsWhatDoesNotLoop)
{
    autopilot.setRunning (true);
    EXPECT_TRUE (autopilot.isRunning());
    // All 8 x 8 places are stopped, though the grid has only 4 x 4 pads, and before any message
    // loop runs.
    EXPECT_EQ (offsWithQuantize (5), FakeGrid::n * FakeGrid::n);

    grid.requests.clear();
    for (double beat = 0.0; beat < 20.0; beat += 0.5)
        autopilot.processBeats (beat);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return ! grid.requests.empty(); }));
    EXPECT_TRUE (grid.requests.front().on);

    grid.requests.clear();
    autopilot.setRunning (true); // already on: neither configured nor reported again
    EXPECT_TRUE (grid.requests.empty());
    autopilot.setRunning (false);
    EXPECT_FALSE (autopilot.isRunning());
    EXPECT_EQ (tracker.events, juce::StringArray ({ "AUTOPILOT/Start/Lines" }));
    // Columns 1 .. 3 do not loop: their 12 pads are stopped.
    EXPECT_EQ (offsWithQuantize (3), 12);
    // Nothing else is requested: the four pads of column 0 are left to play on.
    EXPECT_EQ ((int) grid.requests.size(), 12);
}

TEST_F (AutopilotFixture, ANewPatternTakesOverAtTheNextBlock)
{
    autopilot.setRunning (true);
    autopilot.processBeats (0.0);
    EXPECT_EQ (autopilot.getCurrentModel()->getName(), "Lines");

    set (Autopilot::patternSettingId, 2);
    // The setting alone changes nothing yet: the pattern is swapped inside the next processBeats.
    EXPECT_EQ (autopilot.getCurrentModel()->getName(), "Lines");
    grid.requests.clear();
    autopilot.processBeats (1.0);
    EXPECT_EQ (autopilot.getCurrentModel()->getName(), "Random");

    // The old pattern's pads that do not loop stop, the new pattern stops the grid and starts its own.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return offsWithQuantize (5) == FakeGrid::n * FakeGrid::n; }));
    EXPECT_EQ (offsWithQuantize (3), 12);
    EXPECT_TRUE (autopilot.isRunning());

    autopilot.restart();
    EXPECT_TRUE (autopilot.isRunning());
    EXPECT_EQ (autopilot.getCurrentModel()->getName(), "Random");
}

TEST_F (AutopilotFixture, BlocksAllocateNothing)
{
    set (Autopilot::patternSettingId, 2);
    set (Autopilot::advanceSpeedSettingId, 0);
    autopilot.setRunning (true);

    Guard::resetViolations();
    {
        Guard::ScopedRealTimeSection realTime;
        // No message loop runs meanwhile, so whatever 64 advances of 4 beats leave to be delivered
        // must be handled without allocating.
        for (double beat = 0.0; beat < 256.0; beat += 0.25)
            autopilot.processBeats (beat);
    }
    EXPECT_EQ (Guard::getViolations(), 0) << Guard::getReport();
}

TEST_F (AutopilotFixture, SwitchedAndReconfiguredWhileTheAudioThreadSteps)
{
    std::atomic<bool> done { false };
    std::atomic<long long> blocks { 0 };
    std::thread audio ([&]
    {
        double beat = 0.0;
        while (! done.load())
        {
            autopilot.processBeats (beat);
            beat += 0.25;
            blocks.fetch_add (1);
        }
    });

    for (int round = 0; round < 60; ++round)
    {
        autopilot.setRunning (round % 4 != 3);
        set (Autopilot::patternSettingId, round % 3);
        set (Autopilot::maxPlayingPadsSettingId, round % 5);
        // The round and its column are odd together: columns 1 and 3 are emptied pad by pad while
        // 0 and 2 stay loaded, so patterns meet empty pads and still find some to play.
        grid.load (round % 4, (round / 4) % 4, round % 2 == 0);
        test_support::runMessageLoopFor (1);
    }

    const auto reached = blocks.load();
    // A hundred blocks more show that the audio thread was not left stuck. This must not be an
    // ASSERT: returning before join would destroy a joinable thread, which ends the program.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return blocks.load() > reached + 100; }));
    done.store (true);
    audio.join();
}

} // namespace autopilot_tests
