#include "engine/audio/SessionAudioProcessor.h"
#include "engine/audio/VirtualAudioIO.h"

#include "tests/engine/FakeAudioDevice.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/engine/audio/GuardedWorkers.h"
#include "tests/engine/audio/SpinUntil.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>

namespace session_workers_tests
{

using marlowfen_engine::ColumnWorkers;
using marlowfen_engine::PadAudioProcessor;
using marlowfen_engine::SkippedBlocks;
using Session = marlowfen_engine::SessionAudioProcessor;
using Guard = test_support::AllocationGuard;

constexpr int columns = 8, block = pad_tests::block;

/** Makes column 1 late for one block once armed: the block's thread holds column 0 until a worker
    has taken column 1, and that worker holds column 1 until the test releases it. */
struct LateColumn
{
    std::thread::id blockThread = std::this_thread::get_id();
    std::atomic<bool> armed { false }, stalling { false }, released { false };

    void hold (int column)
    {
        if (! armed.load())
            return;
        const bool onBlockThread = std::this_thread::get_id() == blockThread;
        if (column == 0 && onBlockThread)
            engine_tests::spinUntil ([this] { return stalling.load(); });
        // When the block's thread took column 1 itself, nothing is late: the next block tries again.
        if (column == 1 && ! onBlockThread && armed.exchange (false))
        {
            stalling.store (true);
            engine_tests::spinUntil ([this] { return released.load(); });
        }
    }
};

/** The engine's own pad processor, which the late column holds before it renders. */
struct HeldPad : PadAudioProcessor
{
    HeldPad (const juce::String& name, bool mainColumn, LateColumn& lateColumn, int padColumn)
        : PadAudioProcessor (name, mainColumn), late (lateColumn), column (padColumn) {}

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        late.hold (column);
        PadAudioProcessor::processBlock (buffer, midi);
    }

    LateColumn& late;
    const int column;
};

/** An 8 x 8 session of the engine's own pad processors, every clip at 120 BPM on a clock at 132:
    stretched, or resampled when the stretcher is off. With a late column, its pads may be held. */
struct GridSession
{
    LateColumn* const late;
    int madePads = 0;
    Session session { columns, [this] (const juce::String& name, bool mainColumn) -> marlowfen_engine::PadProcessor* {
        if (late == nullptr)
            return new PadAudioProcessor (name, mainColumn);
        // Pads are made column by column.
        return new HeldPad (name, mainColumn, *late, madePads++ / columns);
    } };

    /** The session plays at the clips' rate unless told a lower one. */
    GridSession (int workers, bool stretching, LateColumn* lateColumn = nullptr, double rate = pad_tests::rate, int blockSize = block)
        : late (lateColumn)
    {
        session.prepareToPlay (rate, blockSize);
        session.setSessionParameter (Session::activeColumns, 1.0f, false);
        session.setSessionParameter (Session::activePadsPerColumn, 1.0f, false);
        session.setMasterVolume (1.0f);
        session.getMasterClock().setBpm (132.0);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < columns; ++r)
            {
                auto& p = pad (c, r);
                p.setBeatClock (&session.getMasterClock());
                const int beats = 1 << ((c + r) % 3);
                p.setSource (pad_tests::makeToneClip ((juce::int64) beats * pad_tests::beatSamples, 110.0 * (1 + r), 0.05f), 120.0, beats);
                p.setPlayMode (PadAudioProcessor::loopMode);
                if (! stretching)
                    p.setParameterById (PadAudioProcessor::timeStretchId, 0.0f, false);
            }
        session.setNumColumnWorkers (workers);
    }

    PadAudioProcessor& pad (int column, int row) { return static_cast<PadAudioProcessor&> (*session.getGroup (column)->getPad (row)); }

    /** A pad starts from a stretcher primed for it, as it does a moment after its clip loaded; a press
        that finds none starts late, which would make two takes differ for a reason of their own. */
    void awaitPrimed (int column)
    {
        if (pad (column, 0).getParameterById (PadAudioProcessor::timeStretchId) < 0.5f)
            return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        for (int r = 0; r < columns; ++r)
            while (! pad (column, r).isStretcherPrimed() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
};

/** The blocks of a performance: columns started and stopped, pads pressed again from their start,
    a column muted, soloed and filtered. Returns both channels of every block. The stretcher is left
    out: its own output depends on when its priming thread got ready, so that two takes of stretched
    pads differ slightly whatever renders them. */
std::vector<float> renderTake (int workers)
{
    GridSession grid (workers, false);
    grid.session.setRealTime (false);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    std::vector<float> take;

    for (int b = 0; b < 1200; ++b)
    {
        if (b % 60 == 0)
        {
            const int column = (b / 60) % columns;
            grid.awaitPrimed (column);
            for (int r = 0; r < columns; ++r)
            {
                grid.session.setPadPlayState (column, r, true);
                grid.session.setPadPlayState ((column + 5) % columns, r, false);
            }
        }
        if (b % 60 == 30)
            for (int r = 0; r < columns; r += 2)
            {
                auto& again = grid.pad ((b / 60) % columns, r);
                again.seekTo (again.getParameterById (PadAudioProcessor::startOffsetId));
                again.start (false);
            }
        if (b == 300)
            grid.session.getGroup (2)->setMuteFlag (true);
        if (b == 500)
            grid.session.setSolo (3, true);
        if (b == 700)
        {
            grid.session.setSolo (3, false);
            grid.session.getGroup (1)->setGroupParameter (marlowfen_engine::GroupAudioProcessor::biFilter, 0.8f, false);
        }

        buffer.clear();
        grid.session.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            take.insert (take.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + block);
    }
    return take;
}

TEST (SessionWorkers, ATakeIsTheSameSampleForSampleWithAndWithoutWorkers)
{
    const auto alone = renderTake (0);
    ASSERT_GT (juce::FloatVectorOperations::findMaximum (alone.data(), (int) alone.size()), 0.01f) << "the take is heard";

    for (int workers : { 1, ColumnWorkers::maxWorkers })
    {
        const auto spread = renderTake (workers);
        ASSERT_EQ (spread.size(), alone.size());
        size_t firstDifference = 0;
        while (firstDifference < alone.size() && std::memcmp (&alone[firstDifference], &spread[firstDifference], sizeof (float)) == 0)
            ++firstDifference;
        EXPECT_EQ (firstDifference, alone.size()) << workers << " workers: first differing sample " << firstDifference
                                                  << " (block " << firstDifference / (2 * block) << ")";
    }
}

/** Both channels of a take of pads, one a column, each started, stopped and started again on its
    own blocks; only the pads named play. The clock runs from the first block, as it does while
    anything plays, so each pad's quantised starts fall on the same samples whoever else plays. */
std::vector<float> renderPads (std::initializer_list<int> playing)
{
    GridSession grid (0, false);
    grid.session.setRealTime (false);
    grid.session.getMasterClock().start (0.0);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    std::vector<float> take;

    for (int b = 0; b < 1400; ++b)
    {
        for (int column : playing)
        {
            // Rows differ in pitch and loop length; starts come on and off the beat, one pad at a time.
            const int row = (column * 3) % columns;
            if (b == 1 + 45 * column || b == 900 + 23 * column)
                grid.session.setPadPlayState (column, row, true);
            if (b == 500 + 37 * column)
                grid.session.setPadPlayState (column, row, false);
        }
        buffer.clear();
        grid.session.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            take.insert (take.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + block);
    }
    return take;
}

// Nothing the engine adds is heard that the pads did not play, and no pad moves when others start or
// stop beside it: a take of eight pads started and stopped one after another is, sample for sample,
// the sum of the takes of each pad playing alone (within the rounding of adding eight sounds in
// another order).
TEST (SessionMix, ATakeOfPadsStartedAndStoppedIsTheSumOfEachPadPlayedAlone)
{
    const auto together = renderPads ({ 0, 1, 2, 3, 4, 5, 6, 7 });
    std::vector<float> sum (together.size(), 0.0f);
    for (int column = 0; column < columns; ++column)
    {
        const auto alone = renderPads ({ column });
        ASSERT_EQ (alone.size(), together.size());
        ASSERT_GT (juce::FloatVectorOperations::findMaximum (alone.data(), (int) alone.size()), 0.01f) << "pad " << column << " is heard";
        for (size_t i = 0; i < sum.size(); ++i)
            sum[i] += alone[i];
    }

    size_t worst = 0;
    for (size_t i = 0; i < sum.size(); ++i)
        if (std::abs (together[i] - sum[i]) > std::abs (together[worst] - sum[worst]))
            worst = i;
    EXPECT_LT (std::abs (together[worst] - sum[worst]), 1.0e-6f)
        << "block " << worst / (2 * block) << ", channel " << worst / block % 2 << ": " << together[worst] << " played, " << sum[worst] << " by the pads";
}

/** A long, busy performance of tones: pads started, stopped and swapped for another of their column,
    loops running past their ends, the tempo typed (from the next beat) and set at once, through the
    clips' own tempo too, where a stretched pad hands over between its stretcher and its resampler.
    Returns the left channel. */
std::vector<float> renderBusySession (bool stretching)
{
    GridSession grid (0, stretching);
    grid.session.setRealTime (false);
    auto& clock = grid.session.getMasterClock();
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    std::vector<float> take;

    const std::pair<int, double> tempos[] = { { 400, 90.0 }, { 900, 120.0 }, { 1500, 140.0 }, { 2100, 127.5 }, { 2700, 174.0 }, { 3300, 120.0 } };
    for (int b = 0; b < 4000; ++b)
    {
        for (auto [at, bpm] : tempos)
        {
            if (b == at && b % 2 == 0)
                clock.setBpmFromNextBeat (bpm);
            else if (b == at)
                clock.setBpm (bpm);
        }
        if (b == 3000)
            clock.setBpm (132.0);

        const int column = (b / 97) % columns, row = (b / 41) % columns;
        if (b % 97 == 0)
            grid.session.setPadPlayState (column, row, true);
        if (b % 97 == 60)
            grid.session.setPadPlayState ((column + 3) % columns, (row + 1) % columns, true);
        if (b % 131 == 0)
            for (int r = 0; r < columns; ++r)
                grid.session.setPadPlayState ((column + 5) % columns, r, false);

        buffer.clear();
        grid.session.processBlock (buffer, midi);
        take.insert (take.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    return take;
}

// Nothing is heard that no pad plays: a tone's curve changes smoothly from sample to sample, by about
// a thousandth at most for these pads together, where a sample off it (a click, a burst, a block
// repeated or left out, a jump from the stretcher's phases to the clip's) changes it by about its own
// size. The bound lies below a click at -30 dBFS; the fades of starts, stops and swaps stay under it.
TEST (SessionMix, ABusySessionOfTonesHasNoSampleOffTheirCurve)
{
    for (bool stretching : { false, true })
    {
        const auto take = renderBusySession (stretching);
        ASSERT_GT (juce::FloatVectorOperations::findMaximum (take.data(), (int) take.size()), 0.05f) << "the take is heard";

        // The third difference: how much the curve changes.
        const auto change = [&take] (size_t i) { return std::abs (take[i + 2] - 3.0f * take[i + 1] + 3.0f * take[i] - take[i - 1]); };
        size_t worst = 1;
        for (size_t i = 1; i + 2 < take.size(); ++i)
            if (change (i) > change (worst))
                worst = i;
        EXPECT_LT (change (worst), 0.02f) << (stretching ? "stretched" : "resampled") << ": block " << worst / block << ", frame " << worst % block;
    }
}

using engine_tests::GuardedWorkers;

// Through the device callback, with the block's deadline: neither the audio thread nor a worker
// allocates, waits for a lock or makes a system call but the semaphores' while stretched pads start
// and play in every column.
TEST (SessionWorkers, StretchedColumnsOnWorkersNeverTouchTheHeapNorWaitForALock)
{
    GridSession grid (ColumnWorkers::maxWorkers, true);
    GuardedWorkers guarded;
    grid.session.getColumnWorkers().setWorkerSection (&guarded);
    for (int c = 0; c < columns; ++c)
        grid.awaitPrimed (c);

    engine_tests::FakeAudioDevice device (pad_tests::rate, block);
    marlowfen_engine::VirtualAudioIO io (2, 2);
    io.setProcessor (&grid.session);
    io.audioDeviceAboutToStart (&device);

    std::vector<float> left (block), right (block);
    float* outputs[] = { left.data(), right.data() };
    float loudest = 0.0f;
    Guard::resetViolations();
    for (int b = 0; b < 3000; ++b)
    {
        if (b % 200 == 0)
            for (int r = 0; r < columns; ++r)
                grid.session.setPadPlayState ((b / 200) % columns, r, true);
        {
            Guard::ScopedRealTimeSection realTime;
            io.audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, block, {});
        }
        loudest = std::max (loudest, std::abs (left[10]));
    }
    EXPECT_EQ (Guard::getViolations(), 0) << Guard::getReport();
    EXPECT_GT (loudest, 0.0f);
    io.audioDeviceStopped();
    grid.session.getColumnWorkers().setWorkerSection (nullptr);
}

/** Where the session stands after a run: the clock and every pad of the grid. */
struct SessionState
{
    std::int64_t clockSamples = 0;
    double clockUnits = 0.0, clockBeats = 0.0;
    std::vector<double> padPositions, padPlayed, padProgress;
    std::vector<int> padStates;

    explicit SessionState (GridSession& grid)
    {
        auto& clock = grid.session.getMasterClock();
        clockSamples = clock.getSampleCount();
        clockUnits = clock.getPositionUnits();
        clockBeats = clock.getBeatsElapsed();
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < columns; ++r)
            {
                const auto& p = grid.pad (c, r);
                padPositions.push_back (p.getPositionMs());
                padPlayed.push_back (p.getPlayedMs());
                padProgress.push_back (p.getProgress());
                padStates.push_back (p.getPlayState());
            }
    }
};

/** A take of long blocks at a low rate, whose deadline (half a second) holds for the columns on a
    loaded machine under a sanitizer, so that no column is late but the one made so: a pad started
    in every column with the clock, then a start and a stop asked just before `pressAt`,
    quantised to the beat. With a late column, column 1 is made late for a block from block 10 on
    (pressAt is then where it was) and held for two blocks more (or as many as asked). Returns every
    block's output. */
struct LateTake
{
    static constexpr double lowRate = 4000.0;
    static constexpr int longBlock = 2048, length = 40, heldBlocks = 2;
    std::vector<std::vector<float>> blocks;
    int lateBlock = -1;
    std::optional<SessionState> state;

    LateTake (bool withLateColumn, int pressAt, int blocksHeld = heldBlocks)
    {
        LateColumn lateColumn;
        GridSession grid (2, false, withLateColumn ? &lateColumn : nullptr, lowRate, longBlock);
        grid.session.setRealTime (withLateColumn);
        juce::AudioBuffer<float> buffer (2, longBlock);
        juce::MidiBuffer midi;

        bool watched = false;
        const auto renderBlock = [&] {
            buffer.clear();
            {
                std::optional<Guard::ScopedRealTimeSection> realTime;
                if (watched)
                    realTime.emplace();
                grid.session.processBlock (buffer, midi);
            }
            blocks.emplace_back (buffer.getReadPointer (0), buffer.getReadPointer (0) + longBlock);
            silenced.push_back (grid.session.getNumSkippedBlocks());
        };
        for (int c = 0; c < columns; ++c)
            grid.session.setPadPlayState (c, c % 4, true);
        for (int b = 0; b < 10; ++b)
            renderBlock();

        if (withLateColumn)
        {
            lateColumn.armed.store (true);
            for (int attempt = 0; attempt < 200 && ! lateColumn.stalling.load(); ++attempt)
                renderBlock();
            if (! lateColumn.stalling.load())
                return;
            lateBlock = (int) blocks.size() - 1;
            pressAt = lateBlock + 1;
        }
        while ((int) blocks.size() < pressAt)
            renderBlock();

        grid.session.setPadPlayState (2, 7, true);
        grid.session.setPadPlayState (5, 5 % 4, false);
        // Skipped and rendered later, the blocks take no lock, heap or system call but the
        // semaphores' (the held worker is not watched: it spins).
        Guard::resetViolations();
        watched = withLateColumn;
        for (int held = 0; held < blocksHeld; ++held)
            renderBlock();
        lateColumn.released.store (true);
        while ((int) blocks.size() < length)
            renderBlock();
        violations = Guard::getViolations();
        report = Guard::getReport();
        fallenBehind = grid.session.getNumBlocksFallenBehind();
        lateBatches = grid.session.getColumnWorkers().getNumLateBatches();
        state.emplace (grid);
    }

    std::int64_t violations = 0, fallenBehind = 0, lateBatches = 0;
    std::string report;
    std::vector<std::int64_t> silenced;   // blocks played silent so far, after each block
};

// A column late for its block leaves its sound out of that block, and the blocks played silent
// while it still renders are rendered unheard afterwards: the clock, every pad's position and a
// quantised start asked meanwhile come out where they would without the late column, to the sample.
TEST (SessionWorkers, BlocksSilencedByALateColumnKeepTheClockAndThePadsInStep)
{
    // A machine too loaded for the half-second blocks makes other batches late too, or cannot pay
    // the silenced blocks back within a block's time and drops them, as designed: such a take is
    // not the one dropout whose catch-up this checks, and is taken again.
    const auto oneDropoutPaidBack = [] (const LateTake& t) { return t.lateBatches == 1 && t.fallenBehind == 0; };
    std::optional<LateTake> taken;
    for (int attempt = 0; attempt < 5 && (! taken.has_value() || ! oneDropoutPaidBack (*taken)); ++attempt)
        taken.emplace (true, 0);
    const auto& late = *taken;
    ASSERT_TRUE (oneDropoutPaidBack (late)) << "five takes had " << late.lateBatches << " late batches and fell "
                                            << late.fallenBehind << " blocks behind: the machine never had a single dropout";
    ASSERT_GE (late.lateBlock, 0) << "column 1 never went to a worker";
    ASSERT_TRUE (late.state.has_value());
    EXPECT_EQ (late.violations, 0) << late.report;
    const LateTake onTime (false, late.lateBlock + 1);
    ASSERT_TRUE (onTime.state.has_value());

    const auto& a = *late.state;
    const auto& b = *onTime.state;
    EXPECT_EQ (a.clockSamples, b.clockSamples);
    EXPECT_EQ (a.clockSamples, (std::int64_t) LateTake::length * LateTake::longBlock) << "the clock kept the device's time";
    EXPECT_EQ (a.clockUnits, b.clockUnits);
    EXPECT_EQ (a.clockBeats, b.clockBeats);
    for (size_t i = 0; i < b.padStates.size(); ++i)
    {
        SCOPED_TRACE ("pad " + std::to_string (i / columns) + "," + std::to_string (i % columns));
        EXPECT_EQ (a.padStates[i], b.padStates[i]);
        EXPECT_EQ (a.padPositions[i], b.padPositions[i]);
        EXPECT_EQ (a.padPlayed[i], b.padPlayed[i]);
        EXPECT_EQ (a.padProgress[i], b.padProgress[i]);
    }
    EXPECT_EQ (a.padStates[2 * columns + 7], PadAudioProcessor::playingState) << "the start asked meanwhile played";
    EXPECT_EQ (a.padStates[5 * columns + 1], PadAudioProcessor::stoppedState) << "the stop asked meanwhile stopped";

    // What is heard: the late block without column 1, the held blocks silent (and any block the
    // released worker had not yet finished by), and every other block as without a late column,
    // sample for sample.
    EXPECT_GE (late.silenced.back(), LateTake::heldBlocks);
    for (int b = 0; b < LateTake::length; ++b)
    {
        SCOPED_TRACE ("block " + std::to_string (b));
        const auto& heard = late.blocks[(size_t) b];
        const auto& expected = onTime.blocks[(size_t) b];
        if (b == late.lateBlock)
            EXPECT_NE (heard, expected) << "the late column was heard";
        else if (b > 0 && late.silenced[(size_t) b] > late.silenced[(size_t) b - 1])
            EXPECT_EQ (std::count (heard.begin(), heard.end(), 0.0f), (long) heard.size()) << "a skipped block was heard";
        else
            EXPECT_EQ (heard, expected);
    }
}

// A dropout longer than the room kept for it loses the blocks past the room: the session's clock
// falls behind the device's by exactly the blocks it counts as fallen behind, and plays on.
TEST (SessionWorkers, ADropoutLongerThanTheRoomKeptPutsTheClockBehindByTheBlocksItCounts)
{
    constexpr int held = SkippedBlocks::fewestBlocks + 4;
    const LateTake late (true, 0, held);
    ASSERT_GE (late.lateBlock, 0) << "column 1 never went to a worker";
    ASSERT_TRUE (late.state.has_value());
    EXPECT_GE (late.fallenBehind, held - SkippedBlocks::fewestBlocks) << "blocks past the room were kept";
    EXPECT_EQ (late.state->clockSamples, (std::int64_t) (LateTake::length - late.fallenBehind) * LateTake::longBlock)
        << "the clock is not behind by the blocks counted";
    EXPECT_NE (late.blocks.back(), std::vector<float> (LateTake::longBlock, 0.0f)) << "the session stopped playing";
}

} // namespace session_workers_tests
