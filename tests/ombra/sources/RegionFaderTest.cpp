/*
 * Checks the gains ombra::RegionFader applies around the ends of a region, by feeding it blocks of
 * ones so that the output is the gain itself. A table covers the ramps in both directions, and a
 * sweep compares whole blocks with the same samples faded singly. The remaining tests cover short
 * and empty regions and the one-off skip of a fade-in.
 */
#include "ombra/sources/RegionFader.h"

#include <gtest/gtest.h>

#include <vector>

namespace region_fader_test
{

/** Applies the fader to a block of ones and returns the gains it left. */
std::vector<float> gainsOf (ombra::RegionFader& fader, int n, juce::int64 p)
{
    // Two channels, to check that both get the same gains. EXPECT is used here because ASSERT
    // macros cannot be used in a function that returns a value.
    std::vector<float> left ((size_t) n, 1.0f), right ((size_t) n, 1.0f);
    float* channels[2] = { left.data(), right.data() };
    fader.apply (channels, 2, n, p);
    EXPECT_EQ (left, right);
    return left;
}

struct Case
{
    const char* name;
    juce::int64 start, end;
    bool reversed;
    int n;
    juce::int64 p;
    // Index in the block of the first sample inside a fade, or -1 if the block must stay
    // untouched, and the number of ramped samples. For the fade-out at the end, the block starts
    // at 9488 and the fade at 9744, so the index is 256.
    int firstRamped, rampLength;
    float firstGain, lastGain;
};

TEST (RegionFader, RampsOnlyInsideTheFades)
{
    const Case cases[] = {
        { "fade-in from the start", 0, 10000, false, 512, 0, 0, 256, 0.0f, 255.0f / 256.0f },
        { "fade-in continued", 0, 10000, false, 100, 100, 0, 100, 100.0f / 256.0f, 199.0f / 256.0f },
        { "fade-out at the end", 0, 10000, false, 512, 10000 - 512, 256, 256, 1.0f, 1.0f / 256.0f },
        { "backwards fade-in from the end", 0, 10000, true, 512, 10000, 0, 256, 0.0f, 255.0f / 256.0f },
        { "backwards fade-out at the start", 0, 10000, true, 300, 300, 44, 256, 1.0f, 1.0f / 256.0f },
        { "short region shares its length", 1000, 1400, false, 400, 1000, 0, 200, 0.0f, 199.0f / 200.0f },
        { "before the region", 0, 10000, false, 512, -10, -1, 0, 1.0f, 1.0f },
        { "at the region's end", 0, 10000, false, 512, 10000, -1, 0, 1.0f, 1.0f },
        { "in the middle", 0, 10000, false, 512, 3000, -1, 0, 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        ombra::RegionFader fader (256);
        fader.setRegionStart (c.start);
        fader.setRegionEnd (c.end);
        fader.setReversed (c.reversed);
        const auto gains = gainsOf (fader, c.n, c.p);

        // The negative cases show that the block's start decides: a block from -10 reaches well
        // into the region and is still left alone. Position 10000 is outside when playing
        // forwards, but is where backwards play enters.
        if (c.firstRamped < 0)
        {
            EXPECT_EQ (gains, std::vector<float> ((size_t) c.n, 1.0f)) << c.name;
            continue;
        }

        EXPECT_NEAR (gains[(size_t) c.firstRamped], c.firstGain, 1e-6f) << c.name;
        EXPECT_NEAR (gains[(size_t) (c.firstRamped + c.rampLength - 1)], c.lastGain, 1e-6f) << c.name;
    }
}

TEST (RegionFader, ABlockGetsTheGainsOfItsSamplesFadedOneByOne)
{
    // Blocks from anywhere in the region, in either direction, against the same samples one at a time:
    // a block that skips its fades wrongly, or fades between them, differs.
    constexpr juce::int64 start = 1000, end = 3000;

    // The region keeps 1488 samples at full gain between its fades, so the sweep meets blocks
    // inside a fade, between the fades and across their edges. The loop condition keeps whole
    // blocks within the region.
    for (bool reversed : { false, true })
        for (int n : { 1, 64, 128, 300 })
            for (juce::int64 into = 0; into + n <= end - start; into += 37)
            {
                // Backwards, sample k of a block belongs to position p - k, so blocks are laid out
                // from the region's end downwards.
                const auto p = reversed ? end - into : start + into;
                ombra::RegionFader fader (256), single (256);
                for (auto* f : { &fader, &single })
                {
                    f->setRegionStart (start);
                    f->setRegionEnd (end);
                    f->setReversed (reversed);
                }

                const auto gains = gainsOf (fader, n, p);
                for (int k = 0; k < n; ++k)
                    ASSERT_NEAR (gains[(size_t) k], gainsOf (single, 1, reversed ? p - k : p + k)[0], 1e-5f)
                        << (reversed ? "backwards" : "forwards") << ", n " << n << ", into " << into << ", sample " << k;
            }
}

TEST (RegionFader, ShortRegionFadesInAndOutWithinOneBlock)
{
    ombra::RegionFader fader (220);
    fader.setRegionStart (1000);
    fader.setRegionEnd (1400);
    const auto gains = gainsOf (fader, 400, 1000);
    // Half of the 400-sample region is less than the 220 asked for, so the fades take 200 each and
    // meet without overlapping.
    EXPECT_EQ (fader.getFadeLength(), 200);

    for (int k = 0; k < 200; ++k)
    {
        ASSERT_NEAR (gains[(size_t) k], (float) k / 200.0f, 1e-6f) << k;
        ASSERT_NEAR (gains[(size_t) (200 + k)], 1.0f - (float) k / 200.0f, 1e-6f) << k;
    }
}

TEST (RegionFader, SkippedFadeInAppliesToOneBlockOnly)
{
    ombra::RegionFader fader (256);
    fader.setRegionEnd (10000);
    fader.skipNextFadeIn();
    EXPECT_EQ (gainsOf (fader, 64, 0), std::vector<float> (64, 1.0f));
    // The same position again, now with its fade-in: sample 1 has gain 1/256.
    EXPECT_EQ (gainsOf (fader, 64, 0)[1], 1.0f / 256.0f);
}

TEST (RegionFader, DegenerateRegionsChangeNothing)
{
    // Half of a region of 0 or 1 samples is no whole sample, so there is no fade to apply and the
    // ones come back unchanged.
    for (const juce::int64 end : { 0, 1 })
    {
        ombra::RegionFader fader (256);
        fader.setRegionEnd (end);
        EXPECT_EQ (gainsOf (fader, 4, 0), std::vector<float> (4, 1.0f)) << end;
    }
}

} // namespace region_fader_test
