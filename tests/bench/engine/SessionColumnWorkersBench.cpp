// The session's own block (every column, its chain and the master) at 48 kHz in 128-frame blocks,
// deadline 128 / 48000 s = 2.67 ms, with its columns rendered by the audio thread alone
// ("workers:0") or spread over column workers beside it. Blocks are timed by the clock on the wall
// from the block's start to its end, since the block's work is spread over threads; pin the
// benchmark with taskset -c to the cores a performer's laptop has. "silenced" counts the blocks
// played silent because a column was not done by its deadline; "spare_waits" the pads' starts that
// waited for their stretcher's spare, each "wait_…_blocks" long, "jump_…" the blocks that served a
// jump in play.
//
// sixtyFourPadsInTheSession: a full grid of 64 pads, "stretcher:1" stretching every clip (clips at
// 120 BPM on a clock at 132), 56 playing for 60 s while on every beat the eight of one column stop
// and the eight of another start unquantised from their start.
// eightPadsOfARowStartedAfterTheirClipsLoaded: one pad in each column given a new clip, then all
// eight pressed in one block "after_ms" later, quantised or not; the worst block from the press on.
#include "engine/audio/SessionAudioProcessor.h"
#include "tests/bench/engine/BlockTimes.h"
#include "tests/engine/pads/MemoryClip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace session_column_workers_bench
{

using marlowfen_engine::PadAudioProcessor;
using Session = marlowfen_engine::SessionAudioProcessor;

constexpr int columns = 8, block = pad_tests::block;
constexpr double clockBpm = 132.0;
using engine_bench::deadlineMs;

struct Grid
{
    Session session { columns, [] (const juce::String& name, bool mainColumn) -> marlowfen_engine::PadProcessor* {
        return new PadAudioProcessor (name, mainColumn);
    } };
    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;

    Grid (bool stretching, int workers)
    {
        session.prepareToPlay (pad_tests::rate, block);
        session.setSessionParameter (Session::activeColumns, 1.0f, false);
        session.setSessionParameter (Session::activePadsPerColumn, 1.0f, false);
        session.setMasterVolume (1.0f);
        // The clock runs from the first block, as it does once a pad plays.
        session.setSessionParameter (Session::bypassClock, 0.0f, false);
        session.getMasterClock().setBpm (clockBpm);
        session.getMasterClock().start (0.0);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < columns; ++r)
            {
                auto& p = pad (c, r);
                p.setBeatClock (&session.getMasterClock());
                p.setPlayMode (PadAudioProcessor::loopMode);
                if (! stretching)
                    p.setParameterById (PadAudioProcessor::timeStretchId, 0.0f, false);
                load (c, r);
            }
        session.setNumColumnWorkers (workers);
    }

    PadAudioProcessor& pad (int column, int row) { return static_cast<PadAudioProcessor&> (*session.getGroup (column)->getPad (row)); }

    void load (int column, int row)
    {
        const int beats = 1 << ((column + row) % 3);
        pad (column, row).setSource (pad_tests::makeRampClip ((juce::int64) beats * pad_tests::beatSamples), 120.0, beats);
    }

    void press (int column, int row, bool quantised)
    {
        auto& p = pad (column, row);
        p.seekTo (p.getParameterById (PadAudioProcessor::startOffsetId));
        p.start (quantised);
    }

    double renderBlock()
    {
        const auto before = std::chrono::steady_clock::now();
        session.processBlock (buffer, midi);
        const double ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - before).count();
        waits.afterBlock (columns * columns, [this] (int p) -> PadAudioProcessor& { return pad (p / columns, p % columns); }, ms);
        return ms;
    }

    engine_bench::StretcherWaits waits;
};

using engine_bench::BlockTimes;

void sixtyFourPadsInTheSession (benchmark::State& state)
{
    Grid grid (state.range (0) != 0, (int) state.range (1));
    // A moment for the stretchers to get ready, as a performer's first press comes after loading.
    std::this_thread::sleep_for (std::chrono::milliseconds (500));
    for (int c = 0; c < columns - 1; ++c)
        for (int r = 0; r < columns; ++r)
            grid.press (c, r, false);

    BlockTimes blocks;
    const int blocksPerBeat = (int) (pad_tests::rate * 60.0 / clockBpm / block);
    const int beats = (int) (60.0 * clockBpm / 60.0);
    for (auto _ : state)
        for (int beat = 0; beat < beats; ++beat)
        {
            for (int r = 0; r < columns; ++r)
            {
                grid.pad (beat % columns, r).stop (true);
                grid.press ((beat + columns - 1) % columns, r, false);
            }
            for (int b = 0; b < blocksPerBeat; ++b)
                blocks.ms.push_back (grid.renderBlock());
        }

    blocks.report (state, "");
    grid.waits.report (state);
    state.counters["silenced"] = (double) grid.session.getNumSkippedBlocks();
    state.counters["deadline_ms"] = deadlineMs;
}

void eightPadsOfARowStartedAfterTheirClipsLoaded (benchmark::State& state)
{
    constexpr int blocksAfterPress = 8, playedBlocks = 200;
    const auto afterMs = (int) state.range (0);
    const bool quantised = state.range (1) != 0;
    Grid grid (state.range (2) != 0, (int) state.range (3));
    BlockTimes starts, all;

    for (auto _ : state)
    {
        for (int c = 0; c < columns; ++c)
            grid.load (c, 0);
        // The clips go in at the pads' next block, as a session's do.
        grid.renderBlock();
        std::this_thread::sleep_for (std::chrono::milliseconds (afterMs));
        for (int c = 0; c < columns; ++c)
            grid.press (c, 0, quantised);

        double worst = 0.0;
        float loudest = 0.0f;
        for (int b = 0; b < blocksAfterPress + playedBlocks; ++b)
        {
            all.ms.push_back (grid.renderBlock());
            if (b < blocksAfterPress)
                worst = std::max (worst, all.ms.back());
            // Any block: one left silent because its columns were late is no sign of silent pads.
            loudest = std::max (loudest, grid.buffer.getMagnitude (0, block));
        }
        if (loudest <= 0.0f)
            state.SkipWithError ("the pads are silent");
        for (int c = 0; c < columns; ++c)
            grid.pad (c, 0).stopNow();
        grid.renderBlock();
        starts.ms.push_back (worst);
        state.SetIterationTime (worst / 1000.0);
    }

    starts.report (state, "start_");
    all.report (state, "");
    grid.waits.report (state);
    state.counters["silenced"] = (double) grid.session.getNumSkippedBlocks();
    state.counters["deadline_ms"] = deadlineMs;
}

} // namespace session_column_workers_bench

BENCHMARK (session_column_workers_bench::sixtyFourPadsInTheSession)
    ->ArgNames ({ "stretcher", "workers" })->ArgsProduct ({ { 0, 1 }, { 0, 1, 3 } })->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (session_column_workers_bench::eightPadsOfARowStartedAfterTheirClipsLoaded)
    ->ArgNames ({ "after_ms", "quantised", "stretcher", "workers" })
    ->ArgsProduct ({ { 0, 10, 50, 200 }, { 0, 1 }, { 0, 1 }, { 0, 3 } })->Iterations (20)->UseManualTime()->Unit (benchmark::kMillisecond);
