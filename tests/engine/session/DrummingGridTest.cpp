/*
 * Checks how a grid of 64 drumming pads places its processors in eight column groups. A column
 * change is stored and reported at once, but the groups change only when applyPendingMoves runs,
 * which is the audio thread's part. The tests therefore look at both sides: getPadColumn for the
 * stored choice, and the groups' own pad lists for what would sound. Further tests play a sequence
 * through the pads block by block, watch for allocations, and change columns while another thread
 * renders.
 */
#include "control/ControlCenter.h"
#include "engine/session/DeviceMapper.h"
#include "engine/session/DrummingGrid.h"
#include "engine/session/Pad.h"
#include "engine/session/Sequencer.h"
#include "tests/engine/TestPad.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace drumming_grid_tests
{

using marlowfen_engine::DrummingGrid;
using marlowfen_engine::GroupAudioProcessor;
using marlowfen_engine::Pad;
using marlowfen_engine::PadSequence;
using marlowfen_engine::Sequencer;
using Guard = test_support::AllocationGuard;

// Side of the square grid and number of groups. A pad's index is column * n + row, so index 20 is
// column 2, row 4.
constexpr int n = 8;
constexpr double rate = 48000.0;
constexpr int blockSize = 32;

/** Eight drumming groups (columns 0 .. 7) and a drumming grid of test pads over them. */
struct DrummingGridFixture : testing::Test
{
    // The groups are built first because the grid is handed raw pointers to them.
    DrummingGridFixture()
    {
        for (int k = 0; k < n; ++k)
        {
            groups.push_back (std::make_unique<GroupAudioProcessor> ("DrumCol" + juce::String (k + 1), n + k, n, 0, nullptr));
            groupPointers.push_back (groups.back().get());
        }
        grid = std::make_unique<DrummingGrid> (&mapper, n, groupPointers, engine_tests::makeTestPads (0.5f));
    }

    // The grid goes first, while the groups and the mapper it was given are still alive.
    ~DrummingGridFixture() override { grid.reset(); }

    // Compares processor pointers, so it tells what the group really holds, whatever column the
    // grid reports.
    bool groupHolds (int column, int index) const
    {
        auto& group = *groups[(std::size_t) column];
        for (int i = 0; i < group.getNumPads(); ++i)
            if (group.getPad (i) == grid->getProcessor (index))
                return true;
        return false;
    }

    // Counts over all groups, so a pad left behind in its old group after a move gives 2. A
    // correct pad gives 1, or 0 when it has no column.
    int placements (int index) const
    {
        int count = 0;
        for (const auto& group : groups)
            for (int i = 0; i < group->getNumPads(); ++i)
                count += group->getPad (i) == grid->getProcessor (index) ? 1 : 0;
        return count;
    }

    control::ControlCenter centre;
    marlowfen_engine::DeviceMapper mapper;
    std::vector<std::unique_ptr<GroupAudioProcessor>> groups;
    std::vector<GroupAudioProcessor*> groupPointers;
    std::unique_ptr<DrummingGrid> grid;
};

TEST_F (DrummingGridFixture, NewPadsHaveTheirPlaceButNoColumn)
{
    EXPECT_EQ (grid->getNumPads(), n * n);
    EXPECT_EQ (DrummingGrid::getTotalPadCount(), n * n);
    grid->setActiveSize (n, n);
    grid->applyPendingMoves();

    for (int i = 0; i < n * n; ++i)
    {
        EXPECT_EQ (grid->getPadColumn (i), -1) << i;
        EXPECT_EQ (placements (i), 0) << i;
    }

    auto* pad = grid->getPad (2 * n + 4);
    ASSERT_NE (pad, nullptr);
    EXPECT_EQ (pad->getKind(), Pad::drummingPad);
    // Drumming columns come after the first n session columns, so grid column 2 is session column
    // 10. The name further down counts from one: index 20 is "DrummingPad21".
    EXPECT_EQ (pad->getSessionColumn(), n + 2);
    EXPECT_EQ (pad->getRow(), 4);
    EXPECT_EQ (pad->getAudioProcessor(), grid->getProcessor (2 * n + 4));
    EXPECT_EQ (pad->getAudioProcessor()->getName(), "DrummingPad21");
    EXPECT_EQ (grid->indexOfPad (pad), 2 * n + 4);

    for (const int outside : { -1, n * n, 1 << 30 })
    {
        EXPECT_EQ (grid->getPad (outside), nullptr);
        EXPECT_EQ (grid->getProcessor (outside), nullptr);
        grid->setPadColumn (outside, 2); // ignored
    }
    EXPECT_EQ (grid->indexOfPad (nullptr), -1);
    // A null pad gives 0, not the -1 that means "no column". The cast selects the overload that
    // takes a pad.
    EXPECT_EQ (grid->getPadColumn (static_cast<const Pad*> (nullptr)), 0);
}

TEST_F (DrummingGridFixture, ColumnChangesReachTheGroupsAtTheNextBlock)
{
    grid->setActiveSize (n, n);

    struct Step { int pad, column, expected; };
    // The steps run in order on the same grid. They cover a repeated column, a change of column,
    // 12 cut to the last column 7, and negative values, where -7 is reported as -1 just like -1
    // itself.
    for (const auto s : { Step { 5, 2, 2 }, Step { 5, 2, 2 }, Step { 5, 5, 5 }, Step { 6, 12, n - 1 },
                          Step { 7, 3, 3 }, Step { 7, -1, -1 }, Step { 9, -7, -1 } })
    {
        grid->setPadColumn (s.pad, s.column);
        EXPECT_EQ (grid->getPadColumn (s.pad), s.expected) << s.pad << " to " << s.column;
    }

    // Nothing moves in the groups until the audio thread applies the moves.
    EXPECT_EQ (placements (5), 0);
    grid->applyPendingMoves();
    EXPECT_TRUE (groupHolds (5, 5));
    EXPECT_EQ (placements (5), 1);
    EXPECT_TRUE (groupHolds (n - 1, 6));
    // Pad 7 was sent to column 3 and then to none before any move was applied, so only the last
    // choice counts.
    EXPECT_EQ (placements (7), 0);
    EXPECT_EQ (placements (9), 0);

    // Pad 5 now sits in a group already, so applying the move has to take it out of group 5 as
    // well as put it into group 2.
    grid->setPadColumn (5, 2);
    EXPECT_TRUE (groupHolds (5, 5));
    grid->applyPendingMoves();
    EXPECT_TRUE (groupHolds (2, 5));
    EXPECT_EQ (placements (5), 1);

    // With fewer columns in the session, a column beyond the last goes to the last.
    grid->setActiveSize (3, n);
    grid->setPadColumn (1, 6);
    EXPECT_EQ (grid->getPadColumn (1), 2);
}

TEST_F (DrummingGridFixture, ActiveSizeMarksTheProcessorsInsideIt)
{
    grid->setActiveSize (4, 4);
    int active = 0;
    for (int i = 0; i < n * n; ++i)
    {
        // Both the column and the row must be below 4. Index 27 (column 3, row 3) is the last one
        // inside; index 28 (column 3, row 4) is outside.
        const bool inside = i / n < 4 && i % n < 4;
        EXPECT_EQ (grid->isProcessorActive (grid->getProcessor (i)), inside) << i;
        EXPECT_EQ (grid->isInsideActiveSize (i), inside) << i;
        active += inside ? 1 : 0;
    }
    EXPECT_EQ (active, 16);
    EXPECT_FALSE (grid->isProcessorActive (nullptr));

    // Index 41 is column 5, row 1. Its column 2 shows again once the size grows back.
    grid->setPadColumn (n * 5 + 1, 2); // outside the active size: stored, but not reported
    EXPECT_EQ (grid->getPadColumn (n * 5 + 1), -1);
    grid->setActiveSize (n, n);
    EXPECT_EQ (grid->getPadColumn (n * 5 + 1), 2);
}

TEST_F (DrummingGridFixture, EveryPadIntoOneColumnOnTheAudioThreadAllocatesNothing)
{
    grid->setActiveSize (n, n);
    // All 64 pads in one group is the fullest a group can get here. The choices are made outside
    // the guarded section, so only applying them is measured.
    for (int i = 0; i < n * n; ++i)
        grid->setPadColumn (i, 3);

    Guard::resetViolations();
    {
        Guard::ScopedRealTimeSection realTime;
        grid->applyPendingMoves();
    }
    EXPECT_EQ (Guard::getViolations(), 0) << Guard::getReport();
    EXPECT_EQ (groups[3]->getNumPads(), n * n);
}

/** Plays a grid pad's sequence through the drumming pads, the way a grid pad does: its hits start
    and stop the drumming pads' processors on the audio thread. */
struct DrumOwner : Sequencer::SequenceOwner
{
    explicit DrumOwner (DrummingGrid& g) : grid (g) {}
    // Called from the sequencer's process, so it runs inside the guarded section of the test
    // below. An index without a processor is passed over.
    void playPadEvent (bool on, int pad) override
    {
        if (auto* p = grid.getProcessor (pad))
            on ? p->startPlayback (0) : p->stopPlayback (0);
    }
    void sequenceRecorded (const juce::String&) override {}
    DrummingGrid& grid;
};

class DrumSteps : public DrummingGridFixture, public testing::WithParamInterface<double> {};

TEST_P (DrumSteps, SixteenthNotesStartOnTheirBlock)
{
    const double bpm = GetParam();
    grid->setActiveSize (n, n);
    // Neighbouring steps use different columns, so the bar runs through all eight groups.
    for (int step = 0; step < 16; ++step)
        grid->setPadColumn (step, step % n);

    // One bar of 16ths, each pad held for 50 ticks (a tenth of a beat).
    PadSequence bar (4.0);
    // A beat is 500 ticks and a 16th is 125. Step 15 starts at tick 1875 and ends at 1925, inside
    // the bar's 2000 ticks.
    for (int step = 0; step < 16; ++step)
    {
        bar.events.push_back ({ 0, true, false, step, step * 125.0 });
        bar.events.push_back ({ 1, true, false, step, step * 125.0 + 50.0 });
    }

    DrumOwner owner (*grid);
    Sequencer sequencer (owner);
    sequencer.setSequence (bar);
    sequencer.play();
    for (auto& group : groups)
        group->prepareToPlay (rate, blockSize);

    // At 120 bpm a beat is 24000 samples, so the bar is 96000 samples or 3000 blocks.
    const double samplesPerBeat = rate * 60.0 / bpm;
    const auto total = (long long) std::ceil (4.0 * samplesPerBeat);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<long long> onsets;
    // Reserved here because the loop adds to it inside the guarded section. The capacity check
    // there keeps it from growing, even if there were far too many onsets.
    onsets.reserve (32);
    bool sounding = false;

    Guard::resetViolations();
    for (long long start = 0; start < total; start += blockSize)
    {
        Guard::ScopedRealTimeSection realTime;
        // The order matters: moves first, so the pads are in their groups; then the sequencer,
        // which starts and stops them; then the groups, which render the result in the same block.
        // Without the first call the pads would be in no group and the bar silent.
        grid->applyPendingMoves();
        const double beats = (double) start / samplesPerBeat;
        // The first argument is the place within the bar from 0 to 1, the second the running beat
        // count. Beat 3 gives 0.75 and 3.
        sequencer.process (std::fmod (beats, 4.0) / 4.0, beats);

        float level = 0.0f;
        for (auto& group : groups)
        {
            buffer.clear();
            group->processBlock (buffer, midi);
            level = std::max (level, buffer.getMagnitude (0, 0, blockSize));
        }
        // An onset is a sounding block after a silent one. At 120 bpm a pad is held for 2400 of a
        // step's 6000 samples, and the rest between them keeps the steps apart.
        if (level > 0.0f && ! sounding && onsets.size() < onsets.capacity())
            onsets.push_back (start);
        sounding = level > 0.0f;
    }
    EXPECT_EQ (Guard::getViolations (Guard::heapUse), 0) << Guard::getReport();

    // Each step starts in the first block that begins at or after its 16th note.
    ASSERT_EQ (onsets.size(), 16u);
    for (int step = 0; step < 16; ++step)
    {
        // At 174 bpm step 1 is due at sample 4137.9. The block at 4128 is too early, so the onset
        // is at 4160, less than one block late. The small allowance below covers rounding only.
        const double due = step * samplesPerBeat / 4.0;
        EXPECT_GE ((double) onsets[(std::size_t) step], due - 1e-6) << "step " << step << " at " << bpm;
        EXPECT_LT ((double) onsets[(std::size_t) step], due + blockSize) << "step " << step << " at " << bpm;
    }
}

// At 120 bpm even steps fall exactly on a block start, as step 2 does at sample 12000. At 174 bpm
// this holds for step 0 alone.
INSTANTIATE_TEST_SUITE_P (Tempi, DrumSteps, testing::Values (120.0, 174.0));

TEST_F (DrummingGridFixture, MovesWhileTheAudioThreadRenders)
{
    grid->setActiveSize (n, n);
    for (auto& group : groups)
        group->prepareToPlay (rate, blockSize);

    std::atomic<bool> done { false };
    std::atomic<long long> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        while (! done.load())
        {
            grid->applyPendingMoves();
            for (auto& group : groups)
                group->processBlock (buffer, midi);
            // Looks up every seventh pad while the other thread changes the active size, so these
            // reads overlap with the writes too.
            for (int i = 0; i < n * n; i += 7)
                (void) grid->isProcessorActive (grid->getProcessor (i));
            blocks.fetch_add (1);
        }
    });

    for (int round = 0; round < 2000; ++round)
    {
        // The column runs from -1 to 8, so it includes "none" and one column past the last.
        grid->setPadColumn (round % (n * n), (round / 3) % (n + 2) - 1);
        // As round is a multiple of 100 here, the size switches between 1 and 5 columns.
        if (round % 100 == 0)
            grid->setActiveSize (1 + round % n, n);
    }

    // Waits for ten more finished blocks, so that rendering goes on after the last change before
    // the thread is told to stop.
    const auto reached = blocks.load();
    while (blocks.load() < reached + 10)
        std::this_thread::yield();
    done.store (true);
    audio.join();

    // Once the last moves are applied every pad is in exactly the group of its column.
    grid->setActiveSize (n, n);
    // The audio thread has been joined, so this thread may take over its part. The full size was
    // set again because pads outside it report -1 whatever is stored.
    grid->applyPendingMoves();
    for (int i = 0; i < n * n; ++i)
    {
        const int column = grid->getPadColumn (i);
        EXPECT_EQ (placements (i), column < 0 ? 0 : 1) << i;
        if (column >= 0)
        {
            EXPECT_TRUE (groupHolds (column, i)) << i;
        }
    }
}

} // namespace drumming_grid_tests
