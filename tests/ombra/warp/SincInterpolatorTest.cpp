#include "ombra/warp/SincInterpolator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sinc_interpolator_test
{

constexpr int historyFrames = 64;

/** Interleaved frames of a different sine on each channel, so that a channel swap or an offset shows. */
std::vector<float> makeHistory (int channels)
{
    std::vector<float> history ((size_t) (historyFrames * channels));
    for (int f = 0; f < historyFrames; ++f)
        for (int c = 0; c < channels; ++c)
            history[(size_t) (f * channels + c)] = 0.5f * (float) std::sin (0.21 * f + 1.3 * c) + 0.1f * (float) c;
    return history;
}

float frameAt (const std::vector<float>& history, int channels, int frame, int channel)
{
    return frame < historyFrames ? history[(size_t) (frame * channels + channel)] : 0.0f;
}

TEST (SincInterpolator, WholePositionsGiveTheHistoryWhateverPathComputesThem)
{
    // Step 1 from a whole position copies; step 0.5 filters, and its even frames fall on whole
    // positions too. Near the end the copy would leave the history, so the filter serves it.
    struct Case { const char* name; double position, step; int frames, stride; };
    const Case cases[] = {
        { "step 1", 20.0, 1.0, 16, 1 },
        { "step 1 from the first frame", 0.0, 1.0, 8, 1 },
        { "step 0.5, even frames", 20.0, 0.5, 16, 2 },
        { "step 1 past the history's end", historyFrames - 4.0, 1.0, 8, 1 },
    };

    for (int channels : { 1, 2 })
    {
        const auto history = makeHistory (channels);
        for (const auto& c : cases)
        {
            ombra::SincInterpolator interpolator (channels);
            std::vector<float> out ((size_t) (c.frames * channels), -9.0f);
            interpolator.process (out.data(), history.data(), historyFrames, c.frames, c.position, c.step);

            for (int k = 0; k < c.frames; k += c.stride)
                for (int ch = 0; ch < channels; ++ch)
                    EXPECT_EQ (out[(size_t) (k * channels + ch)],
                               frameAt (history, channels, (int) c.position + k / c.stride, ch))
                        << c.name << ", " << channels << " channels, frame " << k << " channel " << ch;
        }
    }
}

TEST (SincInterpolator, StepOneFromBetweenFramesStillInterpolates)
{
    const auto history = makeHistory (2);
    ombra::SincInterpolator interpolator (2);
    std::vector<float> out (2 * 8);
    interpolator.process (out.data(), history.data(), historyFrames, 8, 20.5, 1.0);

    for (int k = 0; k < 8; ++k)
    {
        // Halfway between two frames of a slow sine: near their mean, equal to neither.
        const float before = history[(size_t) (2 * (20 + k))], after = history[(size_t) (2 * (21 + k))];
        EXPECT_NEAR (out[(size_t) (2 * k)], 0.5f * (before + after), 0.01f) << k;
        EXPECT_NE (out[(size_t) (2 * k)], before) << k;
    }
}

TEST (SincInterpolator, AStandstillAfterACopyHoldsTheLastFrameCopied)
{
    const auto history = makeHistory (2);
    ombra::SincInterpolator interpolator (2);
    std::vector<float> out (2 * 4);
    interpolator.process (out.data(), history.data(), historyFrames, 4, 30.0, 1.0);
    interpolator.process (out.data(), history.data(), historyFrames, 4, 40.0, 0.0);

    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (out[(size_t) (2 * k)], history[2 * 33]) << k;
        EXPECT_EQ (out[(size_t) (2 * k + 1)], history[2 * 33 + 1]) << k;
    }
}

} // namespace sinc_interpolator_test
