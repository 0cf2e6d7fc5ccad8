#include "fx/vsp/Context.h"
#include "fx/vsp/IIRDesign.h"
#include "tests/fx/vsp/VspTestSupport.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <memory>

namespace
{

using vsp::IIRFilterDesc;
using vsp_test::pi;

class IIRFilters : public ::testing::Test
{
protected:
    void SetUp() override { vsp_test::initialise(); }

    std::unique_ptr<vsp::IIRFilter> make (IIRFilterDesc& description)
    {
        return vsp::Context::instance().filterFactory().create (&description);
    }
};

double db (double magnitude)
{
    return 20.0 * std::log10 (magnitude);
}

// The analogue Butterworth magnitude through the bilinear transform with pre-warping.
double butterworthDb (double f, double cutOff, double fs, int order, bool highPass)
{
    const auto ratio = std::tan (pi * f / fs) / std::tan (pi * cutOff / fs);
    const auto x = highPass ? 1.0 / ratio : ratio;
    return -10.0 * std::log10 (1.0 + std::pow (x, 2.0 * order));
}

/** |H| of a biquad at f, from its six (unnormalised) coefficients. */
double biquadDb (const double (&c)[6], double f, double fs)
{
    const auto z1 = std::polar (1.0, -2.0 * pi * f / fs);
    const auto z2 = z1 * z1;
    return db (std::abs ((c[0] + c[1] * z1 + c[2] * z2) / (c[3] + c[4] * z1 + c[5] * z2)));
}

constexpr double frequencies[] = { 20, 63, 250, 1000, 2000, 4000, 8000, 15000 };

TEST_F (IIRFilters, ButterworthDesignsOfEveryOrderMatchTheAnalyticResponse)
{
    constexpr double fs = 48000.0;
    for (const bool highPass : { false, true })
        for (const int order : { 1, 2, 3, 4, 6, 8 })
            for (const double cutOff : { 200.0, 1000.0, 5000.0 })
            {
                // A direct form this steep this low has poles too close together for doubles to
                // place (the cascade is the form for it).
                if (order == 8 && cutOff == 200.0)
                    continue;
                vsp::IIRBandCutDesc d (highPass ? IIRFilterDesc::butterworthHighPass : IIRFilterDesc::butterworthLowPass, fs, order);
                d.frequency = cutOff;
                auto filter = make (d);
                ASSERT_TRUE (filter->isReady());
                EXPECT_EQ (d.order, order);
                for (const auto f : frequencies)
                {
                    const auto expected = butterworthDb (f, cutOff, fs, order, highPass);
                    if (expected < -80.0)
                        continue; // below what a float signal measures well
                    EXPECT_NEAR (vsp_test::measuredGainDb (*filter, f, fs), expected, 0.1)
                        << (highPass ? "high" : "low") << "-pass order " << order << " at " << cutOff << " Hz, measured at " << f;
                }
            }
}

TEST_F (IIRFilters, CascadesRepeatOneSecondOrderSection)
{
    struct Case
    {
        int type, order, expectedOrder, sections;
    };
    const Case cases[] = { { IIRFilterDesc::butterworthLowPass, 3, 4, 2 },
                           { IIRFilterDesc::butterworthHighPass, 3, 3, 1 },
                           { IIRFilterDesc::butterworthLowPass, 6, 6, 3 } };
    constexpr double fs = 44100.0, cutOff = 800.0;
    for (const auto& c : cases)
    {
        vsp::IIRBandCutDesc d (c.type, fs, c.order, true);
        d.frequency = cutOff;
        auto filter = make (d);
        EXPECT_EQ (d.order, c.expectedOrder);
        EXPECT_EQ (d.sectionCount, c.sections);
        EXPECT_EQ (d.coefficientCount, 6);
        const auto highPass = c.type == IIRFilterDesc::butterworthHighPass;
        for (const auto f : { 100.0, 800.0, 3000.0 })
            EXPECT_NEAR (vsp_test::measuredGainDb (*filter, f, fs), c.sections * butterworthDb (f, cutOff, fs, 2, highPass), 0.1)
                << c.type << " order " << c.order << " at " << f;
    }
}

TEST_F (IIRFilters, CookbookDesignsMatchTheirTransferFunctionsAndAnchors)
{
    constexpr double fs = 48000.0, f0 = 1000.0, q = 2.0, gain = 4.0;
    const auto w = 2.0 * pi * f0 / fs, cw = std::cos (w), alpha = std::sin (w) / (2.0 * q), a = std::sqrt (gain);
    const auto beta = std::sin (w) * std::sqrt (a) / q;

    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<IIRFilterDesc>()> describe;
        double reference[6];
        double anchorFrequency, anchorDb;
    };
    const auto reso = [&] (int type) {
        auto d = std::make_unique<vsp::IIRResoFilterDesc> (type, fs, 2);
        d->frequency = f0;
        d->q = q;
        return std::unique_ptr<IIRFilterDesc> (std::move (d));
    };
    const auto shelf = [&] (int type) {
        auto d = std::make_unique<vsp::IIRShelfDesc> (type, fs, 2);
        d->frequency = f0;
        d->q = q;
        d->gain = gain;
        return std::unique_ptr<IIRFilterDesc> (std::move (d));
    };
    const Case cases[] = {
        { "resonant low-pass", [&] { return reso (IIRFilterDesc::resonantLowPass); },
          { (1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha }, f0, db (q) },
        { "resonant high-pass", [&] { return reso (IIRFilterDesc::resonantHighPass); },
          { (1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha }, f0, db (q) },
        { "band-pass",
          [&] {
              auto d = std::make_unique<vsp::IIRBandPassDesc> (IIRFilterDesc::bandPass, fs, 2);
              d->frequency = f0;
              d->q = q;
              return std::unique_ptr<IIRFilterDesc> (std::move (d));
          },
          { alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha }, f0, 0.0 },
        { "peaking",
          [&] {
              auto d = std::make_unique<vsp::IIRPeakingDesc> (IIRFilterDesc::peaking, fs, 2);
              d->frequency = f0;
              d->q = q;
              d->gain = gain;
              return std::unique_ptr<IIRFilterDesc> (std::move (d));
          },
          { 1 + alpha * a, -2 * cw, 1 - alpha * a, 1 + alpha / a, -2 * cw, 1 - alpha / a }, f0, db (gain) },
        { "low shelf", [&] { return shelf (IIRFilterDesc::lowShelf); },
          { a * ((a + 1) - (a - 1) * cw + beta), 2 * a * ((a - 1) - (a + 1) * cw), a * ((a + 1) - (a - 1) * cw - beta),
            (a + 1) + (a - 1) * cw + beta, -2 * ((a - 1) + (a + 1) * cw), (a + 1) + (a - 1) * cw - beta },
          20.0, db (gain) },
        { "high shelf", [&] { return shelf (IIRFilterDesc::highShelf); },
          { a * ((a + 1) + (a - 1) * cw + beta), -2 * a * ((a - 1) + (a + 1) * cw), a * ((a + 1) + (a - 1) * cw - beta),
            (a + 1) - (a - 1) * cw + beta, 2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - beta },
          20.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        auto d = c.describe();
        auto filter = make (*d);
        ASSERT_TRUE (filter->isReady()) << c.name;
        for (const auto f : frequencies)
            EXPECT_NEAR (vsp_test::measuredGainDb (*filter, f, fs), biquadDb (c.reference, f, fs), 0.1) << c.name << " at " << f;
        EXPECT_NEAR (vsp_test::measuredGainDb (*filter, c.anchorFrequency, fs), c.anchorDb, 0.1) << c.name;
    }
}

TEST_F (IIRFilters, AntiAliasingCutsOffAtHalfTheRatio)
{
    struct Case
    {
        double ratio, normalisedCutOff;
    };
    const Case cases[] = { { 4.0, 0.125 }, { 0.5, 0.25 }, { 0.0001, 0.001 } };
    constexpr double fs = 48000.0;
    for (const auto& c : cases)
    {
        vsp::AntiAliasingFilterDesc d (IIRFilterDesc::antiAliasing, fs);
        d.ratio = c.ratio;
        auto filter = make (d);
        EXPECT_EQ (d.order, 2);
        const auto cutOff = c.normalisedCutOff * fs;
        for (const auto f : { 20.0, 48.0, 1000.0, 6000.0, 12000.0 })
            EXPECT_NEAR (vsp_test::measuredGainDb (*filter, f, fs), butterworthDb (f, cutOff, fs, 2, false), 0.1) << c.ratio << " at " << f;
    }
}

/** The analogue RIAA playback curve (time constants 3180, 318 and 75 µs), 0 dB at 1 kHz. */
double riaaDb (double f)
{
    const auto h = [] (double frequency) {
        const std::complex<double> s (0.0, 2.0 * pi * frequency);
        return std::abs ((1.0 + s * 318e-6) / ((1.0 + s * 3180e-6) * (1.0 + s * 75e-6)));
    };
    return db (h (f) / h (1000.0));
}

TEST_F (IIRFilters, RiaaIsZeroDecibelsAtOneKilohertzAtEveryRateAndFollowsTheCurveInTheBass)
{
    for (const double fs : { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 64000.0, 88200.0, 96000.0, 192000.0 })
        for (const int mode : { 1, 0 })
        {
            vsp::RiaaFilterDesc d (IIRFilterDesc::riaa, fs);
            d.mode = mode;
            auto filter = make (d);
            EXPECT_NEAR (vsp_test::measuredGainDb (*filter, 1000.0, fs), 0.0, 0.1) << fs << " mode " << mode;
        }
    vsp::RiaaFilterDesc playback (IIRFilterDesc::riaa, 44100.0), inverse (IIRFilterDesc::riaa, 44100.0);
    inverse.mode = 0;
    auto forward = make (playback), backward = make (inverse);
    for (const double f : { 20.0, 50.0 })
    {
        EXPECT_NEAR (vsp_test::measuredGainDb (*forward, f, 44100.0), riaaDb (f), 0.1) << f;
        EXPECT_NEAR (vsp_test::measuredGainDb (*backward, f, 44100.0), -riaaDb (f), 0.1) << f;
    }
    EXPECT_NEAR (vsp_test::measuredGainDb (*forward, 10000.0, 44100.0), -15.1, 0.1);
    EXPECT_NEAR (vsp_test::measuredGainDb (*backward, 10000.0, 44100.0), 15.1, 0.1);

    vsp::RiaaFilterDesc unknownRate (IIRFilterDesc::riaa, 12345.0);
    EXPECT_TRUE (vsp::designIIRFilter (unknownRate));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (unknownRate.coefficients[(size_t) i], 0.0);
}

TEST_F (IIRFilters, EqualLoudnessFollowsThePublishedCurveAtEveryRate)
{
    // The response of the published 44100 Hz set, its transfer function evaluated on the unit
    // circle outside this code base: the inverted 80-phon contour, 0 dB taken 8.3 dB down at 1 kHz.
    const std::pair<double, double> curve44100[] = { { 30, -7.41 },    { 100, -7.42 },   { 1000, -8.30 },  { 2000, -6.02 },
                                                     { 3000, -1.62 },  { 4000, -0.85 },  { 8000, -15.69 }, { 12000, -23.60 },
                                                     { 16000, -40.70 } };
    IIRFilterDesc reference (IIRFilterDesc::equalLoudness, 44100.0);
    ASSERT_TRUE (vsp::designIIRFilter (reference));
    EXPECT_EQ (reference.order, 10);
    EXPECT_FALSE (reference.cascaded);
    EXPECT_EQ (reference.coefficientCount, 22);
    EXPECT_EQ (reference.coefficients[0], 0.05418656406430);
    EXPECT_EQ (reference.coefficients[11], 1.0);
    auto filter44100 = make (reference);
    for (const auto& [f, expected] : curve44100)
        EXPECT_NEAR (vsp_test::measuredGainDb (*filter44100, f, 44100.0), expected, 0.1) << f;

    // Every rate's set approximates the same curve: where the sets are fitted best they agree
    // with the 44100 Hz set within 1.5 dB. A mistyped coefficient moves a pole and the curve by far more.
    for (const double fs : { 8000.0, 11025.0, 12000.0, 16000.0, 22050.0, 24000.0, 32000.0, 48000.0, 64000.0, 96000.0 })
    {
        IIRFilterDesc d (IIRFilterDesc::equalLoudness, fs);
        ASSERT_TRUE (vsp::designIIRFilter (d)) << fs;
        auto filter = make (d);
        for (const double f : { 300.0, 1000.0, 2000.0, 3000.0 })
            EXPECT_NEAR (vsp_test::measuredGainDb (*filter, f, fs), vsp_test::measuredGainDb (*filter44100, f, 44100.0), 1.5)
                << fs << " Hz at " << f;
    }

    for (const double fs : { 88200.0, 44100.5, 192000.0 })
    {
        IIRFilterDesc unsupported (IIRFilterDesc::equalLoudness, fs);
        unsupported.coefficients[0] = 7.0;
        EXPECT_FALSE (vsp::designIIRFilter (unsupported)) << fs;
        EXPECT_EQ (unsupported.coefficients[0], 7.0) << "an unsupported rate keeps the coefficients";
    }
}

TEST_F (IIRFilters, DesignRefusesWhatItCannotMake)
{
    vsp::IIRFilterDesc equalLoudness (IIRFilterDesc::equalLoudnessHighPass, 88200.0);
    equalLoudness.coefficients[0] = 7.0;
    EXPECT_FALSE (vsp::designIIRFilter (equalLoudness));
    EXPECT_EQ (equalLoudness.coefficients[0], 7.0) << "an unsupported rate keeps the coefficients";

    vsp::IIRFilterDesc highPass150 (IIRFilterDesc::equalLoudnessHighPass, 44100.0);
    ASSERT_TRUE (vsp::designIIRFilter (highPass150));
    EXPECT_TRUE (highPass150.cascaded);
    EXPECT_EQ (highPass150.sectionCount, 1);
    const double published[] = { 0.98500175787242, -1.97000351574484, 0.98500175787242, 1.0, -1.96977855582618, 0.97022847566350 };
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR (highPass150.coefficients[(size_t) i], published[i], 1e-12) << i;

    // An unknown type, a description of another family, and a rate of 0 design nothing.
    vsp::IIRFilterDesc unknown (42, 48000.0, 2), wrongFamily (IIRFilterDesc::peaking, 48000.0, 2), noRate (IIRFilterDesc::equalLoudness, 0.0);
    vsp::IIRBandCutDesc zeroRate (IIRFilterDesc::butterworthLowPass, 0.0, 2);
    for (auto* d : { &unknown, &wrongFamily, &noRate, static_cast<IIRFilterDesc*> (&zeroRate) })
    {
        d->coefficients[0] = 1.0;
        EXPECT_FALSE (vsp::designIIRFilter (*d)) << d->type;
        EXPECT_EQ (d->order, -1);
        EXPECT_EQ (d->coefficients[0], 0.0);
    }
}

TEST_F (IIRFilters, BandPassBelowTwoHertzIsDesignedAtTwoHertz)
{
    vsp::IIRBandPassDesc low (IIRFilterDesc::bandPass, 48000.0, 3, true), two (IIRFilterDesc::bandPass, 48000.0, 2, true);
    low.frequency = 1.0;
    two.frequency = 2.0;
    ASSERT_TRUE (vsp::designIIRFilter (low));
    ASSERT_TRUE (vsp::designIIRFilter (two));
    EXPECT_EQ (low.order, 4);
    EXPECT_EQ (low.sectionCount, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (low.coefficients[(size_t) i], two.coefficients[(size_t) i]);
}

TEST_F (IIRFilters, NewCoefficientsKeepTheHistoryAndANewStructureClearsIt)
{
    auto& factory = vsp::Context::instance().filterFactory();
    vsp::IIRResoFilterDesc d (IIRFilterDesc::resonantLowPass, 48000.0, 2, true);
    d.frequency = 500.0;
    auto filter = make (d);
    std::vector<float> ones (256, 1.0f);
    filter->process (ones.data(), 256);
    const auto settled = ones.back();

    // The next block starts where the last one ended, whether the frequency moved a little or not.
    d.frequency = 510.0;
    vsp::designIIRFilter (d);
    factory.update (*filter, d);
    std::vector<float> next (1, 1.0f);
    filter->process (next.data(), 1);
    EXPECT_NEAR (next[0], settled, 0.02f);

    d.order = 4;
    vsp::designIIRFilter (d);
    factory.update (*filter, d);
    EXPECT_EQ (d.sectionCount, 2);
    next[0] = 1.0f;
    filter->process (next.data(), 1);
    EXPECT_LT (next[0], 0.01f) << "a new structure starts from silence";

    d.order = 0;
    factory.update (*filter, d);
    EXPECT_EQ (filter->getOrder(), 4) << "a description without a positive order is ignored";
    factory.destroy (filter);
    EXPECT_EQ (filter, nullptr);
    factory.destroy (filter);
}

TEST_F (IIRFilters, SuspendedOrUndescribedFiltersPassTheDataThrough)
{
    auto& factory = vsp::Context::instance().filterFactory();
    auto blank = factory.create();
    EXPECT_FALSE (blank->isReady());
    std::vector<float> data { 0.5f, -0.25f, 0.0f };
    const auto original = data;
    blank->process (data.data(), 3);
    EXPECT_EQ (data, original);

    vsp::IIRBandCutDesc d (IIRFilterDesc::butterworthLowPass, 48000.0, 4);
    d.frequency = 100.0;
    auto filter = make (d);
    filter->setSuspended (true);
    filter->process (data.data(), 3);
    EXPECT_EQ (data, original);
    filter->setSuspended (false);
    filter->process (data.data(), 3);
    EXPECT_NE (data, original);
    filter->release();
    EXPECT_FALSE (filter->isReady());
}

TEST_F (IIRFilters, SilenceStaysOutOfDenormals)
{
    vsp::IIRResoFilterDesc d (IIRFilterDesc::resonantLowPass, 48000.0, 2);
    d.frequency = 100.0;
    auto filter = make (d);
    std::vector<float> data (48000, 0.0f);
    data[0] = 1.0f;
    filter->process (data.data(), 48000);
    for (auto v : data)
        ASSERT_NE (std::fpclassify (v), FP_SUBNORMAL);
}

} // namespace
