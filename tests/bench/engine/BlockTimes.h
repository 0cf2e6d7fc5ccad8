#pragma once

#include "tests/engine/pads/MemoryClip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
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

} // namespace engine_bench
