#pragma once

#include "tests/support/JackCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace engine_tests
{

/** Checks that both captured channels carry the same sawtooth (climbing `scale` / 1000 per
    sample, wrapping every 1000 samples) running on without a break inside every JACK period.
    Silent samples and period edges are skipped: the two ports are connected one after the other,
    and a loaded server may drop a cycle, which is timing, not content. */
inline void expectCapturedSawtooth (const test_support::JackCapture& capture, size_t period, float scale)
{
    const auto left = capture.getChannel (0), right = capture.getChannel (1);
    int breaks = 0, mismatches = 0;
    size_t checked = 0;
    for (size_t i = 1; i < left.size(); ++i)
    {
        if (left[i] != 0.0f && right[i] != 0.0f && left[i] != right[i])
            ++mismatches;
        if (i % period == 0 || left[i - 1] == 0.0f || left[i] == 0.0f)
            continue;
        const auto step = (left[i] - left[i - 1]) / scale;
        if (std::abs (step - 0.001f) > 1e-4f && std::abs (step + 0.999f) > 1e-4f)
            ++breaks;
        ++checked;
    }
    EXPECT_EQ (mismatches, 0);
    EXPECT_EQ (breaks, 0);
    EXPECT_GT (checked, 4 * period);
}

} // namespace engine_tests
