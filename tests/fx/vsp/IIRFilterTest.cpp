/*
 * Compares the filters with responses worked out independently: closed formulas, published
 * coefficient sets and listed curve points. A test fills in a description, the factory designs it
 * and builds a filter, and the gain is then measured by running a signal through that filter, so
 * design and processing are checked together. The design writes its order, section count and
 * coefficients back into the description. Other tests design directly and pass the result to a
 * living filter with update, to see what is taken over, refused or kept. The fixture initialises
 * the library before each test, as the factory is reached through one shared context.
 */
#include "fx/vsp/Context.h"
#include "fx/vsp/IIRDesign.h"
#include "tests/fx/vsp/VspTestSupport.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using vsp::IIRFilterDesc;
using vsp_test::pi;

class IIRFilters : public ::testing::Test
{
protected:
    void SetUp() override { vsp_test::initialise(); }

    // The description is taken by non-const reference because create works on the caller's object.
    // Afterwards the tests read the order and section count that were really used from it, for
    // example 4 where 3 was asked for.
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
    // The bilinear transform squeezes the frequency axis, which the tangents account for. At f =
    // cutOff the ratio is 1 and the result -3.01 dB for any order. One octave up, at 2000 Hz for a
    // cut-off of 1000 Hz, order 2 and 48 kHz, the ratio is about 2.009 and the result about -12.4
    // dB. The formula holds below fs / 2.
    const auto ratio = std::tan (pi * f / fs) / std::tan (pi * cutOff / fs);
    const auto x = highPass ? 1.0 / ratio : ratio;
    return -10.0 * std::log10 (1.0 + std::pow (x, 2.0 * order));
}

/** |H| of a biquad at f, from its six (unnormalised) coefficients. */
double biquadDb (const double (&c)[6], double f, double fs)
{
    // z1 is a delay of one sample at frequency f. The coefficients need no scaling to a0 = 1,
    // since a common factor cancels in the quotient.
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
                // The direct form keeps odd orders as they are; compare the cascades below, where
                // a low-pass of order 3 becomes one of order 4.
                EXPECT_EQ (d.order, order);
                for (const auto f : frequencies)
                {
                    // An order 8 low-pass at 1000 Hz, for example, is about 98 dB down at 4000 Hz,
                    // so that point is skipped.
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
    // The types round an odd order differently in a cascade: the low-pass goes up from 3 to 4 and
    // gets two sections, while the high-pass keeps 3 and gets one.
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
        // The number stays at six however many sections there are, because they all share one set
        // of coefficients.
        EXPECT_EQ (d.coefficientCount, 6);
        const auto highPass = c.type == IIRFilterDesc::butterworthHighPass;
        // Equal sections add their decibels. Three of them are 3 × -3.01 = -9.03 dB at the
        // cut-off, so a cascade is not the Butterworth response of its total order, which would
        // stay at -3.01 dB there.
        for (const auto f : { 100.0, 800.0, 3000.0 })
            EXPECT_NEAR (vsp_test::measuredGainDb (*filter, f, fs), c.sections * butterworthDb (f, cutOff, fs, 2, highPass), 0.1)
                << c.type << " order " << c.order << " at " << f;
    }
}

TEST_F (IIRFilters, CookbookDesignsMatchTheirTransferFunctionsAndAnchors)
{
    constexpr double fs = 48000.0, f0 = 1000.0, q = 2.0, gain = 4.0;
    // a is the square root of the gain because the peaking and shelf formulas apply it in both
    // numerator and denominator: here a = 2, and 2 × 2 gives the full gain of 4. alpha sets the
    // bandwidth, and with q = 2 it is sin (w) / 4.
    const auto w = 2.0 * pi * f0 / fs, cw = std::cos (w), alpha = std::sin (w) / (2.0 * q), a = std::sqrt (gain);
    // The same as 2 × sqrt (a) × alpha, the term that shapes the slope of the shelves.
    const auto beta = std::sin (w) * std::sqrt (a) / q;

    struct Case
    {
        const char* name;
        // A function rather than a finished object, so each case can build its own derived
        // description and hand it over through the base type. The lambdas capture this test's
        // locals by reference and must not outlive it.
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
    // The reference arrays are ordered b0, b1, b2, a0, a1, a2. The anchors are values known
    // without the formulas: the resonant filters reach q at the cut-off, 6.02 dB for q = 2, the
    // band-pass has unity gain at its centre, and the peak and the low shelf reach the gain of 4,
    // 12.04 dB. The high shelf is anchored on its flat side.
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
        // The anchor would reveal a mistake that the reference coefficients and the design had in
        // common.
        EXPECT_NEAR (vsp_test::measuredGainDb (*filter, c.anchorFrequency, fs), c.anchorDb, 0.1) << c.name;
    }
}

TEST_F (IIRFilters, AntiAliasingCutsOffAtHalfTheRatio)
{
    struct Case
    {
        double ratio, normalisedCutOff;
    };
    // Above a ratio of 1 the cut-off is 0.5 / ratio, so 4 gives 0.125; below 1 it is ratio / 2, so
    // 0.5 gives 0.25. The last case would come to 0.00005 and is held at 0.001. At 48 kHz the
    // cut-offs are 6000, 12000 and 48 Hz, and all three are among the measured frequencies.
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
    // Dividing by the value at 1000 Hz puts 0 dB there. The curve then stands at about +19.3 dB at
    // 20 Hz.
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
            // Mode 1 is the playback curve and mode 0 its inverse. Both must cross 0 dB at 1 kHz.
            vsp::RiaaFilterDesc d (IIRFilterDesc::riaa, fs);
            d.mode = mode;
            auto filter = make (d);
            EXPECT_NEAR (vsp_test::measuredGainDb (*filter, 1000.0, fs), 0.0, 0.1) << fs << " mode " << mode;
        }
    // playback leaves the mode untouched and is compared with the playback curve below, so that is
    // the default.
    vsp::RiaaFilterDesc playback (IIRFilterDesc::riaa, 44100.0), inverse (IIRFilterDesc::riaa, 44100.0);
    inverse.mode = 0;
    auto forward = make (playback), backward = make (inverse);
    for (const double f : { 20.0, 50.0 })
    {
        EXPECT_NEAR (vsp_test::measuredGainDb (*forward, f, 44100.0), riaaDb (f), 0.1) << f;
        EXPECT_NEAR (vsp_test::measuredGainDb (*backward, f, 44100.0), -riaaDb (f), 0.1) << f;
    }
    // The analogue curve is at about -13.7 dB here. The digital filter has left it by this
    // frequency, so the check uses the filter's own level and expects the inverse to mirror it.
    EXPECT_NEAR (vsp_test::measuredGainDb (*forward, 10000.0, 44100.0), -15.1, 0.1);
    EXPECT_NEAR (vsp_test::measuredGainDb (*backward, 10000.0, 44100.0), 15.1, 0.1);

    // A rate without a set is not refused here, unlike in the equal-loudness designs: the design
    // reports success and the coefficients are all zero.
    vsp::RiaaFilterDesc unknownRate (IIRFilterDesc::riaa, 12345.0);
    EXPECT_TRUE (vsp::designIIRFilter (unknownRate));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (unknownRate.coefficients[(size_t) i], 0.0);
}

/** |H| in dB at f of a direct form from its description: b0..bN over a0..aN on the unit circle. */
double directFormDb (const IIRFilterDesc& d, double f, double fs)
{
    // Valid for a direct form only, since the description of a cascade holds the coefficients of a
    // single section.
    const auto z1 = std::polar (1.0, -2.0 * pi * f / fs);
    std::complex<double> numerator, denominator, zk (1.0);
    // zk is the delay of k samples, built up by one multiplication per turn. The denominator
    // starts right after the order + 1 numerator terms, so for order 10 a0 is at index 11 and
    // there are 22 coefficients in all.
    for (int k = 0; k <= d.order; ++k, zk *= z1)
    {
        numerator += d.coefficients[(size_t) k] * zk;
        denominator += d.coefficients[(size_t) (d.order + 1 + k)] * zk;
    }
    return db (std::abs (numerator / denominator));
}

constexpr double equalLoudnessRates[] = { 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 64000, 96000 };

TEST_F (IIRFilters, EqualLoudnessFollowsThePublishedCurveAtEveryRate)
{
    // The responses of the published sets, their transfer functions evaluated on the unit circle
    // outside this code base: the inverted 80-phon contour, 0 dB taken about 8 dB down at 1 kHz.
    struct Curve
    {
        double sampleRate;
        std::vector<std::pair<double, double>> points;
    };
    const Curve curves[] = {
        { 44100.0, { { 30, -7.41 }, { 100, -7.42 }, { 1000, -8.30 }, { 2000, -6.02 }, { 3000, -1.62 }, { 4000, -0.85 },
                     { 8000, -15.69 }, { 12000, -23.60 }, { 16000, -40.70 } } },
        { 8000.0, { { 30, -17.17 }, { 100, -12.15 }, { 1000, -9.74 }, { 2000, -6.86 }, { 3000, -1.55 }, { 3500, -0.38 } } },
        { 96000.0, { { 30, -8.23 }, { 100, -8.22 }, { 1000, -7.18 }, { 2000, -4.58 }, { 3000, -2.09 }, { 8000, -14.73 }, { 16000, -37.89 } } },
    };
    for (const auto& curve : curves)
    {
        // No order is passed in: this type has a fixed one, and the design fills it in.
        IIRFilterDesc d (IIRFilterDesc::equalLoudness, curve.sampleRate);
        ASSERT_TRUE (vsp::designIIRFilter (d));
        EXPECT_EQ (d.order, 10);
        EXPECT_FALSE (d.cascaded);
        EXPECT_EQ (d.coefficientCount, 22);
        EXPECT_EQ (d.coefficients[11], 1.0);
        auto filter = make (d);
        for (const auto& [f, expected] : curve.points)
            EXPECT_NEAR (vsp_test::measuredGainDb (*filter, f, curve.sampleRate), expected, 0.1) << curve.sampleRate << " Hz at " << f;
    }
    IIRFilterDesc reference (IIRFilterDesc::equalLoudness, 44100.0);
    ASSERT_TRUE (vsp::designIIRFilter (reference));
    // Exact equality is meant: the value is copied from a table, not calculated.
    EXPECT_EQ (reference.coefficients[0], 0.05418656406430);
    auto filter44100 = make (reference);

    // Every rate's set approximates the same curve: where the sets are fitted best they agree
    // with the 44100 Hz set within 1.5 dB. A mistyped coefficient moves a pole and the curve by far
    // more. And each runs as its own transfer function says, up to near Nyquist (the order-10
    // direct form in double arithmetic on float data).
    for (const double fs : equalLoudnessRates)
    {
        IIRFilterDesc d (IIRFilterDesc::equalLoudness, fs);
        ASSERT_TRUE (vsp::designIIRFilter (d)) << fs;
        auto filter = make (d);
        // Both filters are measured at the same frequency in hertz, each at its own sample rate.
        for (const double f : { 300.0, 1000.0, 2000.0, 3000.0 })
            EXPECT_NEAR (vsp_test::measuredGainDb (*filter, f, fs), vsp_test::measuredGainDb (*filter44100, f, 44100.0), 1.5)
                << fs << " Hz at " << f;
        for (const double fraction : { 0.001, 0.01, 0.1, 0.25, 0.4, 0.45 })
        {
            // Frequencies scale with the rate to reach the same place below Nyquist, then go to
            // whole hertz: 0.001 × 11025 = 11.025 becomes 11 Hz.
            const auto f = std::round (fraction * fs);
            const auto expected = directFormDb (d, f, fs);
            if (expected < -60.0)
                continue; // below what a float signal measures well
            EXPECT_NEAR (vsp_test::measuredGainDb (*filter, f, fs), expected, 0.1) << fs << " Hz at " << f;
        }
    }
}

TEST_F (IIRFilters, EqualLoudnessHighPassIsThePublishedSetOfEachRate)
{
    // The published sets: 150 Hz from 32 kHz up, lower cut-offs below.
    struct Case
    {
        double sampleRate, b0, b1, a1, a2;
    };
    // b2 equals b0 and is not listed. b1 is -2 × b0, which puts both zeros at 0 Hz, so a constant
    // offset is removed completely. The order here is free, because each case builds its own
    // description.
    const Case cases[] = {
        { 48000, 0.98621192462708, -1.97242384925416, -1.97223372919527, 0.97261396931306 },
        { 44100, 0.98500175787242, -1.97000351574484, -1.96977855582618, 0.97022847566350 },
        { 24000, 0.97531843204928, -1.95063686409857, -1.95002759149878, 0.95124613669835 },
        { 16000, 0.96454515552826, -1.92909031105652, -1.92783286977036, 0.93034775234268 },
        { 11025, 0.95856916599601, -1.91713833199203, -1.91542108074780, 0.91885558323625 },
        { 8000, 0.94597685600279, -1.89195371200558, -1.88903307939452, 0.89487434461664 },
    };
    for (const auto& c : cases)
    {
        IIRFilterDesc d (IIRFilterDesc::equalLoudnessHighPass, c.sampleRate);
        ASSERT_TRUE (vsp::designIIRFilter (d)) << c.sampleRate;
        EXPECT_EQ (d.order, 2);
        // One second-order section marked as cascaded: with a section count of 1 the response is
        // that of the set itself.
        EXPECT_TRUE (d.cascaded);
        EXPECT_EQ (d.sectionCount, 1);
        const double published[] = { c.b0, c.b1, c.b0, 1.0, c.a1, c.a2 };
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR (d.coefficients[(size_t) i], published[i], 1e-12) << c.sampleRate << " coefficient " << i;
    }
}

TEST_F (IIRFilters, EqualLoudnessAtAHostileRateKeepsWhatTheFilterHad)
{
    auto& factory = vsp::Context::instance().filterFactory();
    // Besides values that are no rate at all, the list has ordinary rates without a set, 88200 and
    // 192000, and 44100.5, which must not be rounded to its neighbour.
    const double hostileRates[] = { std::nan (""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                    0.0, -44100.0, 1e300, 88200.0, 44100.5, 192000.0 };
    for (const int type : { (int) IIRFilterDesc::equalLoudness, (int) IIRFilterDesc::equalLoudnessHighPass })
        for (const double fs : hostileRates)
        {
            // Designing leaves the description as it was.
            IIRFilterDesc untouched (type, fs);
            // A mark that the design would overwrite if it touched the coefficients before
            // checking the rate.
            untouched.coefficients[0] = 7.0;
            EXPECT_FALSE (vsp::designIIRFilter (untouched)) << type << " at " << fs;
            EXPECT_EQ (untouched.order, -1);
            EXPECT_EQ (untouched.coefficients[0], 7.0) << "an unsupported rate keeps the coefficients";

            // A filter made from it passes the signal through untouched.
            IIRFilterDesc blank (type, fs);
            auto bypassed = make (blank);
            EXPECT_FALSE (bypassed->isReady());
            std::vector<float> block { 0.5f, -0.25f, 0.125f };
            const auto original = block;
            bypassed->process (block.data(), (int) block.size());
            EXPECT_EQ (block, original);

            // A working filter whose next design is refused keeps filtering as before.
            IIRFilterDesc d (type, 44100.0);
            ASSERT_TRUE (vsp::designIIRFilter (d));
            auto filter = make (d);
            const auto before = vsp_test::measuredGainDb (*filter, 1000.0, 44100.0);
            // Only the rate changes. The refused design leaves the 44100 Hz coefficients in the
            // description, so the update that follows must not alter the response.
            d.sampleRate = fs;
            EXPECT_FALSE (vsp::designIIRFilter (d));
            factory.update (*filter, d);
            EXPECT_NEAR (vsp_test::measuredGainDb (*filter, 1000.0, 44100.0), before, 1e-9) << type << " at " << fs;
        }
}

TEST_F (IIRFilters, ADesignWithNonFiniteCoefficientsIsIgnored)
{
    auto& factory = vsp::Context::instance().filterFactory();
    // A zero gain gives infinite peaking coefficients, a NaN Q NaN ones, and a hand-made
    // description an a0 of 0.
    vsp::IIRPeakingDesc zeroGain (IIRFilterDesc::peaking, 48000.0, 2);
    // The peaking formula divides by the square root of the gain, which is 0 here.
    zeroGain.gain = 0.0;
    vsp::IIRResoFilterDesc nanQ (IIRFilterDesc::resonantLowPass, 48000.0, 2);
    nanQ.q = std::nan ("");
    // The results are not looked at: this test is about the filter, which has to reject bad
    // coefficients whatever the design reported.
    vsp::designIIRFilter (zeroGain);
    vsp::designIIRFilter (nanQ);
    IIRFilterDesc zeroA0 (IIRFilterDesc::none, 48000.0, 2);
    // The fourth value is a0. Scaling the set to a0 = 1 would divide by zero.
    zeroA0.coefficients = { 1.0, 0.5, 0.25, 0.0, 0.1, 0.1 };
    zeroA0.coefficientCount = 6;

    vsp::IIRBandCutDesc working (IIRFilterDesc::butterworthLowPass, 48000.0, 2);
    working.frequency = 1000.0;
    // The casts give the list one common element type, which the loop needs to deduce it.
    for (auto* hostile : { static_cast<IIRFilterDesc*> (&zeroGain), static_cast<IIRFilterDesc*> (&nanQ), &zeroA0 })
    {
        auto fresh = make (*hostile);
        EXPECT_FALSE (fresh->isReady()) << hostile->type;
        std::vector<float> block { 0.5f, -0.25f };
        const auto original = block;
        fresh->process (block.data(), 2);
        EXPECT_EQ (block, original);

        // A filter that already works must go on with its old coefficients: a low-pass at 1000 Hz
        // is about 24.5 dB down at 4000 Hz, while passing the signal through would give 0 dB.
        auto filter = make (working);
        factory.update (*filter, *hostile);
        EXPECT_NEAR (vsp_test::measuredGainDb (*filter, 4000.0, 48000.0), butterworthDb (4000.0, 1000.0, 48000.0, 2, false), 0.1)
            << hostile->type;
    }
}

TEST_F (IIRFilters, ANonFiniteSampleSilencesItsBlockAndTheNextIsFilteredAgain)
{
    IIRFilterDesc equalLoudness (IIRFilterDesc::equalLoudness, 48000.0), highPass (IIRFilterDesc::equalLoudnessHighPass, 48000.0);
    vsp::IIRBandCutDesc steep (IIRFilterDesc::butterworthLowPass, 48000.0, 8, true);
    steep.frequency = 2000.0;
    const float hostileSamples[] = { std::nanf (""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::max() };
    // Three structures are covered: the direct form of order 10, a single section and a cascade of
    // four sections.
    for (auto* d : { &equalLoudness, &highPass, static_cast<IIRFilterDesc*> (&steep) })
        for (const auto hostile : hostileSamples)
        {
            auto filter = make (*d);
            const auto expected = vsp_test::measuredGainDb (*filter, 1000.0, 48000.0);
            std::vector<float> block (256, 0.25f);
            // Placed in the middle, so the expected silence also covers the 100 good samples
            // before it.
            block[100] = hostile;
            filter->process (block.data(), 256);
            for (const auto y : block)
            {
                // The largest float is still a finite number, so its block is filtered normally
                // and not silenced.
                if (std::isfinite (hostile))
                    ASSERT_TRUE (std::isfinite (y)) << d->type << ": the loudest float overflows nothing";
                else
                    ASSERT_EQ (y, 0.0f) << d->type << " after " << hostile;
            }
            // In a recursive filter a NaN left in the history would return in every later output.
            // A finite next block shows that the history was cleared, and the gain measured after
            // it that the coefficients survived.
            std::vector<float> next (256, 0.25f);
            filter->process (next.data(), 256);
            for (const auto y : next)
                ASSERT_TRUE (std::isfinite (y)) << d->type << " after " << hostile;
            EXPECT_NEAR (vsp_test::measuredGainDb (*filter, 1000.0, 48000.0), expected, 1e-6);
        }
}

TEST_F (IIRFilters, DesignRefusesWhatItCannotMake)
{
    // An unknown type, a description of another family, and a rate of 0 or NaN design nothing.
    vsp::IIRFilterDesc unknown (42, 48000.0, 2), wrongFamily (IIRFilterDesc::peaking, 48000.0, 2);
    vsp::IIRBandCutDesc zeroRate (IIRFilterDesc::butterworthLowPass, 0.0, 2), nanRate (IIRFilterDesc::butterworthLowPass, std::nan (""), 2);
    // The base description has none of the peaking type's own fields, so the type number alone is
    // not enough to design from.
    for (auto* d : { &unknown, &wrongFamily, static_cast<IIRFilterDesc*> (&zeroRate), static_cast<IIRFilterDesc*> (&nanRate) })
    {
        // Starts from a non-zero value to show that these refusals wipe the coefficients and set
        // the order to -1. The equal-loudness types, by contrast, leave both alone when they
        // refuse a rate.
        d->coefficients[0] = 1.0;
        EXPECT_FALSE (vsp::designIIRFilter (*d)) << d->type;
        EXPECT_EQ (d->order, -1);
        EXPECT_EQ (d->coefficients[0], 0.0);
    }
}

TEST_F (IIRFilters, BandPassBelowTwoHertzIsDesignedAtTwoHertz)
{
    // The orders differ on purpose. In a cascade 3 becomes 4 with two sections, but each section
    // depends on the frequency and not on how many there are, so the six coefficients must be
    // identical to those of order 2.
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
    // Started from silence, the first output would be about 0.001 at most, the size of b0 at this
    // low cut-off. Staying within 0.02 of the settled value therefore proves that the history was
    // kept.
    EXPECT_NEAR (next[0], settled, 0.02f);

    // Going from one section to two changes the number of stored samples, so the old history no
    // longer fits.
    d.order = 4;
    vsp::designIIRFilter (d);
    factory.update (*filter, d);
    EXPECT_EQ (d.sectionCount, 2);
    next[0] = 1.0f;
    filter->process (next.data(), 1);
    EXPECT_LT (next[0], 0.01f) << "a new structure starts from silence";

    // Passed on without a new design, so it is update itself that has to turn the description
    // down.
    d.order = 0;
    factory.update (*filter, d);
    EXPECT_EQ (filter->getOrder(), 4) << "a description without a positive order is ignored";
    // destroy takes the caller's pointer and leaves it null. The second call shows that an empty
    // pointer is accepted.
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
    // data still holds the original samples, because the blank filter above left them alone.
    filter->process (data.data(), 3);
    EXPECT_EQ (data, original);
    filter->setSuspended (false);
    filter->process (data.data(), 3);
    // Lifting the suspension is enough: the coefficients were kept, and no update is needed before
    // the filter works again.
    EXPECT_NE (data, original);
    filter->release();
    EXPECT_FALSE (filter->isReady());
}

TEST_F (IIRFilters, SilenceStaysOutOfDenormals)
{
    vsp::IIRResoFilterDesc d (IIRFilterDesc::resonantLowPass, 48000.0, 2);
    d.frequency = 100.0;
    auto filter = make (d);
    // A single impulse followed by almost a second of silence lets the recursive tail fade towards
    // zero, where floats lose their normal form.
    std::vector<float> data (48000, 0.0f);
    data[0] = 1.0f;
    filter->process (data.data(), 48000);
    // Exact zeros pass, as they have a class of their own. Only values between zero and the
    // smallest normal float, about 1.2e-38, are rejected, because many processors calculate with
    // them far more slowly.
    for (auto v : data)
        ASSERT_NE (std::fpclassify (v), FP_SUBNORMAL);
}

} // namespace
