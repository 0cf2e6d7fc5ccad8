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
// sixtyFourPadsPressedEveryBeat: a full grid of 64 pads playing, eight of them stopped and eight
// others started on every beat; "stretcher:1" stretches every clip.
#include "engine/pads/PadAudioProcessor.h"
#include "tests/engine/pads/MemoryClip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace stretched_pad_starts_bench
{

using marlowfen_engine::PadAudioProcessor;

constexpr double clockBpm = 132.0;
constexpr double deadlineMs = 1000.0 * pad_tests::block / pad_tests::rate;

/** Pads rendered one after the other in each block, after the clock moved over it, as a session does. */
struct PadGrid
{
    PadGrid (int count, bool stretching)
    {
        clock.setSampleRate (pad_tests::rate);
        clock.setBpm (clockBpm);
        clock.start (0.0);

        for (int p = 0; p < count; ++p)
        {
            auto pad = std::make_unique<PadAudioProcessor> ("Column1Pad" + juce::String (p + 1), true);
            pad->setBeatClock (&clock);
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
        clock.advance (pad_tests::block);
        for (auto& pad : pads)
            pad->processBlock (buffer, midi);
        return threadMs() - before;
    }

    static double threadMs()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
    }

    marlowfen_engine::BeatClock clock;
    std::vector<std::unique_ptr<PadAudioProcessor>> pads;
    juce::AudioBuffer<float> buffer { 2, pad_tests::block };
    juce::MidiBuffer midi;
};

/** Block times, summed up as the counters every benchmark here reports. */
struct BlockTimes
{
    std::vector<double> ms;

    double quantile (double q)
    {
        if (ms.empty())
            return 0.0;
        auto at = ms.begin() + (std::ptrdiff_t) (q * (double) (ms.size() - 1));
        std::nth_element (ms.begin(), at, ms.end());
        return *at;
    }

    void report (benchmark::State& state, const std::string& prefix)
    {
        state.counters[prefix + "median_ms"] = quantile (0.5);
        state.counters[prefix + "p99_ms"] = quantile (0.99);
        state.counters[prefix + "worst_ms"] = quantile (1.0);
    }
};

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

        double worst = 0.0;
        for (int b = 0; b < blocksAfterPress; ++b)
            worst = std::max (worst, grid.renderBlock());
        starts.ms.push_back (worst);
        if (++presses > 2)
            again.ms.push_back (worst);
        state.SetIterationTime (worst / 1000.0);

        for (int b = 0; b < playedBlocks; ++b)
            steady.ms.push_back (grid.renderBlock());
        if (grid.buffer.getMagnitude (0, pad_tests::block) <= 0.0f)
            state.SkipWithError ("the pads are silent");

        for (auto& pad : grid.pads)
            pad->stopNow();
        grid.renderBlock();
    }

    starts.report (state, "start_");
    again.report (state, "again_");
    steady.report (state, "steady_");
    state.counters["deadline_ms"] = deadlineMs;
}

void sixtyFourPadsPressedEveryBeat (benchmark::State& state)
{
    constexpr int pads = 64, pressedPerBeat = 8, beats = 8;
    const int blocksPerBeat = (int) (pad_tests::rate * 60.0 / clockBpm / pad_tests::block);
    PadGrid grid (pads, state.range (0) != 0);
    BlockTimes blocks;

    for (int p = 0; p < pads - pressedPerBeat; ++p)
        grid.pads[(size_t) p]->start (false);

    for (auto _ : state)
    {
        for (int beat = 0; beat < beats; ++beat)
        {
            // Eight playing pads stop and the eight stopped ones take their place.
            for (int i = 0; i < pressedPerBeat; ++i)
            {
                grid.pads[(size_t) ((beat * pressedPerBeat + i) % pads)]->stop (true);
                PadGrid::press (*grid.pads[(size_t) ((beat * pressedPerBeat + i + pads - pressedPerBeat) % pads)]);
            }

            for (int b = 0; b < blocksPerBeat; ++b)
                blocks.ms.push_back (grid.renderBlock());
        }
    }

    blocks.report (state, "");
    state.counters["deadline_ms"] = deadlineMs;
}

} // namespace stretched_pad_starts_bench

BENCHMARK (stretched_pad_starts_bench::eightStretchedPadsStartedInOneBlock)
    ->Iterations (60)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (stretched_pad_starts_bench::sixtyFourPadsPressedEveryBeat)
    ->ArgName ("stretcher")->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
