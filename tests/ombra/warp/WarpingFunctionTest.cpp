/*
 * Checks how a playback speed is split into a stretch factor and a resample factor whose product
 * is that speed. A table of worked cases fixes the shared functions at their limits and between
 * them, and a sweep checks the product. The remaining tests cover the sign, which is kept apart
 * from the magnitudes, and the selector that picks a shared function by index.
 */
#include "ombra/warp/MultiWarpingFunction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace warping_function_test
{

struct Case
{
    int index;
    float speed;
    float stretch, resample;
};

// Hand-computed from the functions' definitions: resample only; stretch between 0.1 and 2;
// hybrid resampling below 1/3 and above 5/3, stretching from 2/3 to 4/3, lines between.
const Case cases[] = {
    { 0, 0.0f, 1.0f, 0.0f },     { 0, 0.5f, 1.0f, 0.5f },      { 0, 7.0f, 1.0f, 7.0f },
    { 1, 0.0f, 0.1f, 0.0f },     { 1, 0.05f, 0.1f, 0.5f },     { 1, 0.1f, 0.1f, 1.0f },
    { 1, 1.5f, 1.5f, 1.0f },     { 1, 2.0f, 2.0f, 1.0f },      { 1, 3.0f, 2.0f, 1.5f },
    { 2, 0.0f, 1.0f, 0.0f },     { 2, 0.25f, 1.0f, 0.25f },    { 2, 1.0f / 3.0f, 1.0f, 1.0f / 3.0f },
    { 2, 0.5f, 0.5f / (2.0f / 3.0f), 2.0f / 3.0f },             { 2, 2.0f / 3.0f, 2.0f / 3.0f, 1.0f },
    { 2, 1.0f, 1.0f, 1.0f },     { 2, 4.0f / 3.0f, 4.0f / 3.0f, 1.0f },
    { 2, 1.5f, 1.5f / (4.0f / 3.0f), 4.0f / 3.0f },             { 2, 5.0f / 3.0f, 1.0f, 5.0f / 3.0f },
    { 2, 3.0f, 1.0f, 3.0f },
};

TEST (WarpingFunction, SharedFunctionsSplitSpeedsAsTheirTablesSay)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "function " << c.index << " speed " << c.speed);
        // Function 1 at speed 3 stretches by its limit of 2 and leaves 3 / 2 = 1.5 to resampling.
        // Function 2 at 0.5 is halfway between 1/3 and 2/3, so resampling is halfway from 1/3 to
        // 1, which is 2/3, and stretch is 0.5 / (2/3) = 0.75.
        const auto result = ombra::WarpingFunction::getShared (c.index)->map (c.speed);
        EXPECT_NEAR (result.stretch, c.stretch, 1e-5f);
        EXPECT_NEAR (result.resample, c.resample, 1e-5f);
        EXPECT_EQ (result.pitch, 1.0f);
        EXPECT_EQ (result.speed, c.speed);
        EXPECT_FALSE (result.reversed);
    }
}

TEST (WarpingFunction, StretchTimesResampleIsTheSpeedEverywhere)
{
    for (int index = 0; index < ombra::WarpingFunction::numShared; ++index)
        for (float speed = 0.01f; speed < 5.0f; speed += 0.01f)
        {
            const auto result = ombra::WarpingFunction::getShared (index)->map (speed);
            EXPECT_NEAR (result.stretch * result.resample, speed, 1e-5f * speed) << index << " " << speed;
        }
}

TEST (WarpingFunction, TheSignBitReversesIncludingNegativeZero)
{
    const auto& stretch = *ombra::WarpingFunction::getShared (1);
    const auto backwards = ombra::WarpingFunction::mapSigned (stretch, -1.5f);
    EXPECT_TRUE (backwards.reversed);
    EXPECT_EQ (backwards.stretch, 1.5f);
    EXPECT_EQ (backwards.resample, 1.0f);
    EXPECT_EQ (backwards.getSignedSpeed(), -1.5f);
    EXPECT_EQ (backwards.getSignedStretch(), -1.5f);

    // Negative zero compares equal to zero, so a test for less than zero would miss it; only the
    // sign bit tells a backwards standstill from a forwards one.
    const auto negativeZero = ombra::WarpingFunction::mapSigned (stretch, -0.0f);
    EXPECT_TRUE (negativeZero.reversed);
    EXPECT_EQ (negativeZero.resample, 0.0f);
    EXPECT_FALSE (ombra::WarpingFunction::mapSigned (stretch, 0.0f).reversed);
}

TEST (MultiWarpingFunction, SelectsTheSharedFunctionOfAMode)
{
    ombra::MultiWarpingFunction multi;
    EXPECT_EQ (multi.getSelectedIndex(), 0);
    // The selector takes signed speeds: -0.5 resamples by 0.5, and the sign returns through the
    // signed getter.
    EXPECT_EQ (multi.map (-0.5f).getSignedResample(), -0.5f);

    // Modes 7 and -1 stand for values outside 0 to 2 and land on function 2.
    for (const auto& [mode, index] : { std::pair { 0, 0 }, { 1, 1 }, { 2, 2 }, { 7, 2 }, { -1, 2 } })
    {
        multi.select (ombra::WarpingFunction::indexForMode (mode));
        EXPECT_EQ (multi.getSelectedIndex(), index) << mode;
    }

    multi.select (1);
    multi.select (5); // outside the table: the selection stays usable
    EXPECT_EQ (multi.getSelectedIndex(), 1);
    EXPECT_EQ (multi.map (1.0f).resample, 1.0f);
}

} // namespace warping_function_test
