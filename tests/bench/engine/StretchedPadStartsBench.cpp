// Pads started while others play, timed block by block at 48 kHz in 128-frame blocks, whose deadline
// is 128 / 48000 s = 2.67 ms. The worst block counts, not the mean: one late block is a click.
// Blocks are timed in the rendering thread's own CPU time, so that a machine shared with other work
// shows what the blocks cost rather than when they were preempted.
//
// eightStretchedPadsStartedInOneBlock: eight clip pads at 120 BPM following a clock at 132 BPM, all
// pressed in the same block, again and again after playing and stopping, each from its start. "start_worst_ms" is the
// worst of the eight blocks from the press on; the goal is under half the deadline. The stretcher is
// primed for the presses off the audio thread with the clip's start, read when the clip loaded twice:
// as the first press reads it (the pass on which the loop is switched on plays without the loop's
// fade-in) and as the later ones do. "again_" counts every press but the first two, the first use of
// each of a pad's two stretcher kits.
// eightPadsStartedAfterTheirClipsLoaded: eight pads given new clips, then pressed together in one
// block some milliseconds later ("after_ms"), as a quantised action starts them or as a free press
// does, stretched or plain in the same run; "start_worst_ms" is the worst block from the press on.
// sixtyFourPadsPressedEveryBeat: a full grid of 64 pads playing for 60 s, the eight of one column
// stopped and the eight of another started unquantised on every beat; "stretcher:1" stretches every
// clip. Every benchmark reports the worst block, p99 and p99.9 and the blocks over the deadline
// ("over_deadline"); pin it to two cores with taskset -c, as a performer's laptop has. The pads'
// starts that waited for their stretcher's spare ("spare_waits", each "wait_…_blocks" long) and the
// blocks that served a jump in play ("jump_…") are counted where the pads render in one thread.
// padsHandedToTheStretcherByATempoChange: 8 or 64 pads pressed at their clips' own tempo, played by
// the resampler, and a second later the tempo set to 132 BPM at once: each pad is handed to its
// stretcher in play, a jump in play, at most "budget" of them in one block (0: as many as are
// ready; the session allows ombra::HandOverBudget's default). The blocks from the change on are timed.
// sixtyFourPadsSpreadOverThreads: the same session with its pads shared out, a half to each of two
// threads that the block's thread wakes and waits for, beside one thread rendering them all: what
// spreading the pads' processing over the cores gives. Blocks are timed by the clock on the wall
// from the wake to the last pad done.
#include "engine/pads/PadAudioProcessor.h"
#include "tests/bench/engine/BlockTimes.h"
#include "tests/engine/pads/MemoryClip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <barrier>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace stretched_pad_starts_bench
{

using marlowfen_engine::PadAudioProcessor;

constexpr double clockBpm = 132.0;
using engine_bench::deadlineMs;

/** Pads rendered one after the other in each block, after the clock moved over it, as a session does,
    with the session's budget of stretcher hand-overs per block (none for a limit of 0). */
struct PadGrid
{
    PadGrid (int count, bool stretching, int handOversPerBlock = ombra::HandOverBudget().getLimit())
        : handOvers (std::max (handOversPerBlock, 1))
    {
        clock.setSampleRate (pad_tests::rate);
        clock.setBpm (clockBpm);
        clock.start (0.0);

        for (int p = 0; p < count; ++p)
        {
            auto pad = std::make_unique<PadAudioProcessor> ("Column1Pad" + juce::String (p + 1), true);
            pad->setBeatClock (&clock);
            pad->setHandOverBudget (handOversPerBlock > 0 ? &handOvers : nullptr);
            pad->prepareToPlay (pad_tests::rate, pad_tests::block);
            const int beats = 1 << (p % 3);
            pad->setSource (pad_tests::makeRampClip ((juce::int64) beats * pad_tests::beatSamples), 120.0, beats);
            pad->setPlayMode (PadAudioProcessor::loopMode);
            if (! stretching)
                pad->setParameterById (PadAudioProcessor::timeStretchId, 0.0f, false);
            pads.push_back (std::move (pad));
        }
    }

    /** Starts a pad as a press on the grid does: from its start offset. A bare start resumes
        where the pad last stopped, which leaves the stretcher running and costs nothing. */
    static void press (PadAudioProcessor& pad)
    {
        pad.seekTo (pad.getParameterById (PadAudioProcessor::startOffsetId));
        pad.start (false);
    }

    /** Renders one block and returns the CPU time it took, in milliseconds. */
    double renderBlock()
    {
        const double before = threadMs();
        handOvers.beginBlock();
        clock.advance (pad_tests::block);
        for (auto& pad : pads)
            pad->processBlock (buffer, midi);
        const double ms = threadMs() - before;
        waits.afterBlock ((int) pads.size(), [this] (int p) -> PadAudioProcessor& { return *pads[(size_t) p]; }, ms);
        return ms;
    }

    static double threadMs()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
    }

    marlowfen_engine::BeatClock clock;
    ombra::HandOverBudget handOvers;   // before the pads, which point at it
    std::vector<std::unique_ptr<PadAudioProcessor>> pads;
    juce::AudioBuffer<float> buffer { 2, pad_tests::block };
    juce::MidiBuffer midi;
    engine_bench::StretcherWaits waits;
};

using engine_bench::BlockTimes;

/** Renders the blocks from a press on into `pressed` and the blocks played after them into `played`,
    checks that the pads were heard and stops them; returns the worst block from the press on. */
double playPressed (PadGrid& grid, int blocksAfterPress, int playedBlocks, BlockTimes& pressed, BlockTimes& played, benchmark::State& state)
{
    double worst = 0.0;
    for (int b = 0; b < blocksAfterPress; ++b)
    {
        pressed.ms.push_back (grid.renderBlock());
        worst = std::max (worst, pressed.ms.back());
    }

    for (int b = 0; b < playedBlocks; ++b)
        played.ms.push_back (grid.renderBlock());
    if (grid.buffer.getMagnitude (0, pad_tests::block) <= 0.0f)
        state.SkipWithError ("the pads are silent");

    for (auto& pad : grid.pads)
        pad->stopNow();
    grid.renderBlock();
    return worst;
}

void eightStretchedPadsStartedInOneBlock (benchmark::State& state)
{
    constexpr int blocksAfterPress = 8, playedBlocks = 400;
    PadGrid grid (8, true);
    // A player presses a pad some time after its clip loaded: meanwhile its stretcher gets ready for
    // the press off the audio thread.
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    BlockTimes starts, again, steady;
    int presses = 0;

    for (auto _ : state)
    {
        for (auto& pad : grid.pads)
            grid.press (*pad);

        BlockTimes pressed;
        const double worst = playPressed (grid, blocksAfterPress, playedBlocks, pressed, steady, state);
        starts.ms.push_back (worst);
        if (++presses > 2)
            again.ms.push_back (worst);
        state.SetIterationTime (worst / 1000.0);
    }

    starts.report (state, "start_");
    again.report (state, "again_");
    steady.report (state, "steady_");
    state.counters["deadline_ms"] = deadlineMs;
}

void eightPadsStartedAfterTheirClipsLoaded (benchmark::State& state)
{
    constexpr int blocksAfterPress = 8, playedBlocks = 200;
    const auto afterMs = (int) state.range (0);
    const bool quantised = state.range (1) != 0, stretching = state.range (2) != 0;
    PadGrid grid (8, stretching);
    BlockTimes starts, all;

    for (auto _ : state)
    {
        for (size_t p = 0; p < grid.pads.size(); ++p)
        {
            const int beats = 1 << (p % 3);
            grid.pads[p]->setSource (pad_tests::makeRampClip ((juce::int64) beats * pad_tests::beatSamples), 120.0, beats);
        }
        // The clip goes in at the pad's next block, as a session's does.
        grid.renderBlock();
        std::this_thread::sleep_for (std::chrono::milliseconds (afterMs));

        for (auto& pad : grid.pads)
        {
            pad->seekTo (pad->getParameterById (PadAudioProcessor::startOffsetId));
            pad->start (quantised);
        }

        const double worst = playPressed (grid, blocksAfterPress, playedBlocks, all, all, state);
        starts.ms.push_back (worst);
        state.SetIterationTime (worst / 1000.0);
    }

    starts.report (state, "start_");
    all.report (state, "");
    grid.waits.report (state);
    state.counters["deadline_ms"] = deadlineMs;
}

/** All but eight of the grid's pads playing for 60 s; on every beat the eight of one column stop and
    the eight stopped take their place, pressed unquantised. Each block's time goes into `blocks`. */
template <typename RenderBlock>
void playAMinuteChangingAColumnEachBeat (benchmark::State& state, PadGrid& grid, BlockTimes& blocks, RenderBlock&& renderBlock)
{
    constexpr int pressedPerBeat = 8;
    const int pads = (int) grid.pads.size();
    const int blocksPerBeat = (int) (pad_tests::rate * 60.0 / clockBpm / pad_tests::block);
    const int beats = (int) (60.0 * clockBpm / 60.0);

    for (int p = 0; p < pads - pressedPerBeat; ++p)
        grid.pads[(size_t) p]->start (false);

    for (auto _ : state)
        for (int beat = 0; beat < beats; ++beat)
        {
            for (int i = 0; i < pressedPerBeat; ++i)
            {
                grid.pads[(size_t) ((beat * pressedPerBeat + i) % pads)]->stop (true);
                PadGrid::press (*grid.pads[(size_t) ((beat * pressedPerBeat + i + pads - pressedPerBeat) % pads)]);
            }
            for (int b = 0; b < blocksPerBeat; ++b)
                blocks.ms.push_back (renderBlock());
        }
}

void sixtyFourPadsPressedEveryBeat (benchmark::State& state)
{
    PadGrid grid (64, state.range (0) != 0);
    BlockTimes blocks;
    playAMinuteChangingAColumnEachBeat (state, grid, blocks, [&] { return grid.renderBlock(); });

    blocks.report (state, "");
    grid.waits.report (state);
    state.counters["deadline_ms"] = deadlineMs;
}

void padsHandedToTheStretcherByATempoChange (benchmark::State& state)
{
    constexpr double clipBpm = 120.0;
    const int blocksPerSecond = (int) (pad_tests::rate / pad_tests::block);
    PadGrid grid ((int) state.range (0), true, (int) state.range (1));
    BlockTimes blocks;

    for (auto _ : state)
    {
        grid.clock.setBpm (clipBpm);
        for (auto& pad : grid.pads)
            PadGrid::press (*pad);
        for (int b = 0; b < blocksPerSecond; ++b)
            grid.renderBlock();

        grid.clock.setBpm (clockBpm);
        for (int b = 0; b < 2 * blocksPerSecond; ++b)
            blocks.ms.push_back (grid.renderBlock());

        for (auto& pad : grid.pads)
            pad->stopNow();
        grid.renderBlock();
    }

    blocks.report (state, "");
    grid.waits.report (state);
    state.counters["deadline_ms"] = deadlineMs;
}

void sixtyFourPadsSpreadOverThreads (benchmark::State& state)
{
    constexpr int pads = 64;
    const int threads = (int) state.range (1);
    PadGrid grid (pads, state.range (0) != 0);
    BlockTimes blocks;

    // Each thread renders its share of the pads into a buffer of its own; the block's thread is the first.
    std::vector<juce::AudioBuffer<float>> buffers ((size_t) threads, juce::AudioBuffer<float> (2, pad_tests::block));
    std::vector<juce::MidiBuffer> midis ((size_t) threads);
    const auto renderShare = [&] (int t) {
        for (int p = t; p < pads; p += threads)
            grid.pads[(size_t) p]->processBlock (buffers[(size_t) t], midis[(size_t) t]);
    };
    std::atomic<bool> stopping { false };
    std::barrier<> blockStart (threads), blockEnd (threads);
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back ([&, t] {
            for (;;)
            {
                blockStart.arrive_and_wait();
                if (stopping)
                    return;
                renderShare (t);
                blockEnd.arrive_and_wait();
            }
        });

    const auto renderBlock = [&] {
        grid.clock.advance (pad_tests::block);
        const auto before = std::chrono::steady_clock::now();
        if (threads > 1)
            blockStart.arrive_and_wait();
        renderShare (0);
        if (threads > 1)
            blockEnd.arrive_and_wait();
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - before).count();
    };

    playAMinuteChangingAColumnEachBeat (state, grid, blocks, renderBlock);

    stopping = true;
    if (threads > 1)
        blockStart.arrive_and_wait();
    for (auto& worker : workers)
        worker.join();

    blocks.report (state, "");
    state.counters["deadline_ms"] = deadlineMs;
}

} // namespace stretched_pad_starts_bench

BENCHMARK (stretched_pad_starts_bench::eightStretchedPadsStartedInOneBlock)
    ->Iterations (60)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (stretched_pad_starts_bench::eightPadsStartedAfterTheirClipsLoaded)
    ->ArgNames ({ "after_ms", "quantised", "stretcher" })
    ->ArgsProduct ({ { 0, 10, 50, 200 }, { 0, 1 }, { 0, 1 } })->Iterations (20)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (stretched_pad_starts_bench::sixtyFourPadsPressedEveryBeat)
    ->ArgName ("stretcher")->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (stretched_pad_starts_bench::padsHandedToTheStretcherByATempoChange)
    ->ArgNames ({ "pads", "budget" })->ArgsProduct ({ { 8, 64 }, { 0, 1, 2, 3 } })->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK (stretched_pad_starts_bench::sixtyFourPadsSpreadOverThreads)
    ->ArgNames ({ "stretcher", "threads" })->ArgsProduct ({ { 0, 1 }, { 1, 2 } })->Iterations (1)->Unit (benchmark::kMillisecond);
