#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace engine_tests
{

/** Counts the places inside JACK periods where a captured sawtooth (climbing `scale` / 1000 per
    sample and wrapping every 1000 samples) does not run on; silent samples and period edges are
    skipped, since a loaded server may drop a cycle. checked receives how many steps were tested. */
inline int countSawtoothBreaks (const std::vector<float>& samples, size_t period, float scale, size_t& checked)
{
    int breaks = 0;
    checked = 0;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        if (i % period == 0 || samples[i - 1] == 0.0f || samples[i] == 0.0f)
            continue;
        const auto step = (samples[i] - samples[i - 1]) / scale;
        if (std::abs (step - 0.001f) > 1e-4f && std::abs (step + 0.999f) > 1e-4f)
            ++breaks;
        ++checked;
    }
    return breaks;
}

} // namespace engine_tests
