#pragma once

#include "engine/pads/PadAudioProcessor.h"
#include "ombra/warp/ElastiqueStretcher.h"
#include "tests/engine/pads/MemoryClip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace engine_bench
{

/** The deadline of a 128-frame block at 48 kHz: 2.67 ms. */
constexpr double deadlineMs = 1000.0 * pad_tests::block / pad_tests::rate;

/** Block times, summed up as the counters the engine's block benchmarks report. */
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
        state.counters[prefix + "p999_ms"] = quantile (0.999);
        state.counters[prefix + "worst_ms"] = quantile (1.0);
        state.counters[prefix + "over_deadline"] = (double) std::count_if (ms.begin(), ms.end(), [] (double b) { return b > deadlineMs; });
    }
};

/** How often the pads' starts waited for their stretcher's spare, and for how many blocks each (each
    played silent, the start late by it), how often they played resampled instead until it was ready,
    and what the blocks that asked for a jump in play and those
    that emptied a stretcher in play cost, read from the pads after every block. */
struct StretcherWaits
{
    struct Seen
    {
        int waits = 0, blocksWaited = 0, jumps = 0, restarts = 0, waitRun = 0, putOff = 0, blocksPutOff = 0;
    };
    std::vector<Seen> seen;
    std::vector<double> waitBlocks;
    BlockTimes jumpBlocks, restartBlocks;
    int waits = 0, putOff = 0, blocksPutOff = 0;
    // The most stretchers that took a jump in play (a hand-over from the resampler among them) in one block.
    int mostJumpsInABlock = 0;

    template <typename PadAt>
    void afterBlock (int numPads, PadAt&& padAt, double blockMs)
    {
        seen.resize ((size_t) numPads);
        bool restarted = false;
        int jumps = 0;
        for (int p = 0; p < numPads; ++p)
        {
            const auto* stretcher = padAt (p).getStretcher();
            if (stretcher == nullptr)
                continue;
            auto& s = seen[(size_t) p];
            waits += stretcher->getSpareWaits() - s.waits;
            s.waits = stretcher->getSpareWaits();
            const int waited = stretcher->getBlocksWaitedForSpare() - s.blocksWaited;
            s.blocksWaited = stretcher->getBlocksWaitedForSpare();
            if (waited > 0)
                s.waitRun += waited;
            else if (s.waitRun > 0)
                waitBlocks.push_back (std::exchange (s.waitRun, 0));
            putOff += stretcher->getResetsPutOff() - s.putOff;
            s.putOff = stretcher->getResetsPutOff();
            blocksPutOff += stretcher->getBlocksPutOff() - s.blocksPutOff;
            s.blocksPutOff = stretcher->getBlocksPutOff();
            jumps += stretcher->getJumpsInPlay() != s.jumps ? 1 : 0;
            s.jumps = stretcher->getJumpsInPlay();
            restarted = restarted || stretcher->getResetsInPlay() != s.restarts;
            s.restarts = stretcher->getResetsInPlay();
        }
        mostJumpsInABlock = std::max (mostJumpsInABlock, jumps);
        if (jumps > 0)
            jumpBlocks.ms.push_back (blockMs);
        if (restarted)
            restartBlocks.ms.push_back (blockMs);
    }

    void report (benchmark::State& state)
    {
        state.counters["spare_waits"] = (double) waits;
        // A wait the priming thread ended within its block cost nothing; the others made a start late.
        state.counters["late_starts"] = (double) waitBlocks.size();
        BlockTimes lengths { waitBlocks };
        state.counters["wait_median_blocks"] = lengths.quantile (0.5);
        state.counters["wait_worst_blocks"] = lengths.quantile (1.0);
        // Starts and hand-overs that found no spare ready and played resampled meanwhile, and those blocks.
        state.counters["resampled_starts"] = (double) putOff;
        state.counters["resampled_blocks"] = (double) blocksPutOff;
        state.counters["jumps_in_play"] = (double) jumpBlocks.ms.size();
        state.counters["jumps_most_in_a_block"] = (double) mostJumpsInABlock;
        jumpBlocks.report (state, "jump_");
        // The blocks in which a stretcher worked out a start where it plays (ElastiqueStretcher::getResetsInPlay).
        state.counters["restart_blocks"] = (double) restartBlocks.ms.size();
        restartBlocks.report (state, "restart_");
    }
};

} // namespace engine_bench
