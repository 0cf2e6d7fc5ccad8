/*
 * Checks random noise by its statistics and a real FFT by signals whose spectrum is known in
 * advance. The noise tests share a fixture that initialises the library, then take generators from
 * the context's factory, give them a description and let them fill a buffer. The order matters: a
 * generator without a valid description leaves the buffer as it was. The FFT test builds its own
 * transform and does not use the fixture.
 */
#include "fx/vsp/Context.h"
#include "fx/vsp/NoiseGeneratorGeneric.h"
#include "fx/vsp/RealFft.h"
#include "tests/fx/vsp/VspTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace
{

class NoiseGenerators : public ::testing::Test
{
protected:
    void SetUp() override { vsp_test::initialise(); }
    vsp::NoiseGeneratorFactory& factory() { return vsp::Context::instance().noiseFactory(); }
};

struct Moments
{
    double mean, deviation, low, high;
};

// Uses the population formula, dividing by the count. The list must not be empty, since the
// extremes are dereferenced without a check.
Moments momentsOf (const std::vector<float>& values)
{
    const auto mean = std::accumulate (values.begin(), values.end(), 0.0) / (double) values.size();
    double squares = 0.0;
    for (auto v : values)
        squares += (v - mean) * (v - mean);
    const auto [low, high] = std::minmax_element (values.begin(), values.end());
    return { mean, std::sqrt (squares / (double) values.size()), *low, *high };
}

TEST_F (NoiseGenerators, UniformAndGaussianNoiseHaveTheirParameters)
{
    auto generator = factory().create();
    std::vector<float> values (200000);
    factory().update (*generator, vsp::NoiseGeneratorDesc (vsp::NoiseGeneratorDesc::uniform, -0.5f, 1.5f));
    generator->generate (values.data(), (std::uint32_t) values.size());
    auto m = momentsOf (values);
    EXPECT_NEAR (m.mean, 0.5, 0.01);
    // A uniform spread of width w deviates by w / sqrt(12), so the range -0.5 to 1.5 gives about
    // 0.577. The upper bound is exclusive, hence the strict comparison below.
    EXPECT_NEAR (m.deviation, 2.0 / std::sqrt (12.0), 0.01);
    EXPECT_GE (m.low, -0.5);
    EXPECT_LT (m.high, 1.5);

    // The same generator is switched to another kind, so an update must replace the old
    // description completely.
    factory().update (*generator, vsp::NoiseGeneratorDesc (vsp::NoiseGeneratorDesc::gaussian, 0.25f, 2.0f));
    EXPECT_EQ (generator->kind(), vsp::NoiseGeneratorDesc::gaussian);
    generator->generate (values.data(), (std::uint32_t) values.size());
    m = momentsOf (values);
    EXPECT_NEAR (m.mean, 0.25, 0.02);
    EXPECT_NEAR (m.deviation, 2.0, 0.02);
    EXPECT_TRUE (std::all_of (values.begin(), values.end(), [] (float v) { return std::isfinite (v); }));
}

TEST_F (NoiseGenerators, GeneratorsSetInTheSameSecondStillDiffer)
{
    // One generator per channel, all set at once: each channel must get noise of its own.
    const vsp::NoiseGeneratorDesc description (vsp::NoiseGeneratorDesc::uniform, -1.0f, 1.0f);
    auto left = factory().create(), right = factory().create();
    left->setDescription (description);
    right->setDescription (description);
    std::vector<float> a (64), b (64);
    left->generate (a.data(), 64);
    right->generate (b.data(), 64);
    EXPECT_NE (a, b);

    // A copy takes kind and parameters, with a sequence of its own.
    vsp::NoiseGeneratorGeneric copy (*left);
    vsp::NoiseGeneratorDesc copied;
    copy.getDescription (copied);
    EXPECT_EQ (copied.kind, description.kind);
    EXPECT_EQ (copied.parameters[1], 1.0f);
    // The cast relies on the factory handing out NoiseGeneratorGeneric objects.
    EXPECT_NE (copy.getSeed(), static_cast<vsp::NoiseGeneratorGeneric&> (*left).getSeed());
}

TEST_F (NoiseGenerators, WithoutADescriptionNothingIsWritten)
{
    auto generator = factory().create();
    EXPECT_EQ (generator->kind(), -1);
    std::vector<float> values (8, 3.0f);
    generator->generate (values.data(), 8);
    EXPECT_EQ (values, std::vector<float> (8, 3.0f));

    generator->setDescription (vsp::NoiseGeneratorDesc (vsp::NoiseGeneratorDesc::uniform, 0.0f, 1.0f));
    // A valid description is set first to show that the bad one clears it instead of leaving it in
    // force.
    generator->setDescription (vsp::NoiseGeneratorDesc (7, 0.0f, 1.0f));
    EXPECT_EQ (generator->kind(), -1) << "an unknown kind leaves no description";
    generator->generate (values.data(), 8);
    EXPECT_EQ (values, std::vector<float> (8, 3.0f));
    factory().destroy (generator);
    EXPECT_EQ (generator, nullptr);
}

TEST (RealFft, ASineLandsInItsBinAndTheInverseRestoresTheSignal)
{
    constexpr int n = 512;
    vsp::RealFft fft (n);
    std::vector<float> signal (n), restored (n), magnitudes (n / 2 + 1);
    for (int i = 0; i < n; ++i)
        signal[(size_t) i] = (float) (0.5 * std::sin (2.0 * vsp_test::pi * 8.0 * i / n) + 0.25);
    // Eight whole cycles fit in 512 samples, so nothing leaks into bin 9. An unscaled transform
    // gives the 0.5 sine 0.5 * 512 / 2 = 128 in bin 8, and the 0.25 offset 0.25 * 512 = 128 in bin
    // 0.
    fft.magnitudes (signal.data(), magnitudes.data(), n / 2 + 1);
    EXPECT_NEAR (magnitudes[0], 0.25 * n, 1e-2);
    EXPECT_NEAR (magnitudes[8], 0.25 * n, 1e-2);
    EXPECT_NEAR (magnitudes[9], 0.0, 1e-2);

    std::vector<std::complex<float>> spectrum ((size_t) fft.getNumBins());
    fft.forward (signal.data(), spectrum.data());
    // Neither direction scales, so a round trip multiplies the signal by n and the check divides
    // it out.
    fft.inverse (spectrum.data(), restored.data());
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR (restored[(size_t) i] / n, signal[(size_t) i], 1e-5) << i;
}

} // namespace
