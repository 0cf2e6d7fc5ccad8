#include "fx/vsp/IIRDesign.h"
#include "fx/vsp/EqualLoudnessCoefficients.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace vsp
{

namespace iir_design
{
constexpr double pi = 3.14159265358979323846;
constexpr int maxDirectOrder = IIRFilterDesc::maxCoefficients / 2 - 1;

struct Biquad
{
    double b0, b1, b2, a0, a1, a2;
};

void store (IIRFilterDesc& d, const Biquad& q)
{
    d.coefficients = {};
    const double values[] = { q.b0, q.b1, q.b2, q.a0, q.a1, q.a2 };
    std::copy (std::begin (values), std::end (values), d.coefficients.begin());
    d.coefficientCount = 6;
}

/** A second-order section of the given order; cascaded, the same section repeats. */
void storeSection (IIRFilterDesc& d, const Biquad& q, int sections)
{
    store (d, q);
    d.sectionCount = d.cascaded ? sections : 0;
    if (! d.cascaded)
        d.order = 2;
}

void storeSecondOrder (IIRFilterDesc& d, const Biquad& q)
{
    d.order = 2;
    d.cascaded = false;
    storeSection (d, q, 0);
}

double atLeast2Hz (double frequency)
{
    return std::max (frequency, 2.0);
}

Biquad butterworthSection (double k, bool highPass)
{
    const auto root2 = std::sqrt (2.0);
    const auto d = 1.0 + root2 * k + k * k;
    const auto a1 = 2.0 * (k * k - 1.0) / d, a2 = (1.0 - root2 * k + k * k) / d;
    const auto b0 = highPass ? 1.0 / d : k * k / d;
    return { b0, highPass ? -2.0 * b0 : 2.0 * b0, b0, 1.0, a1, a2 };
}

/** A Butterworth filter of any order in direct form: the analogue prototype's poles, pre-warped
    to the cut-off and taken through the bilinear transform; the zeros all sit at z = -1
    (low-pass) or z = 1 (high-pass), and the gain is 1 at 0 Hz or at Nyquist respectively. */
void storeButterworth (IIRFilterDesc& d, double k, bool highPass)
{
    // Fixed-size polynomials: designing never allocates, so a unit may retune on the audio thread.
    const auto order = (size_t) d.order;
    std::array<std::complex<double>, maxDirectOrder + 1> denominator {};
    std::array<double, maxDirectOrder + 1> numerator {};
    denominator[0] = 1.0;
    numerator[0] = 1.0;
    const auto zeroSign = highPass ? -1.0 : 1.0;
    for (size_t i = 0; i < order; ++i)
    {
        const auto pole = std::polar (1.0, pi * (2.0 * (double) i + (double) order + 1.0) / (2.0 * (double) order)) * k;
        const auto z = (1.0 + pole) / (1.0 - pole);
        for (auto j = i + 1; j > 0; --j)
        {
            denominator[j] -= z * denominator[j - 1];
            numerator[j] += zeroSign * numerator[j - 1];
        }
    }
    // Gain at the pass band's edge of the unit circle: z = 1 for low-pass, z = -1 for high-pass.
    double sumA = 0.0, sumB = 0.0, sign = 1.0;
    for (size_t i = 0; i <= order; ++i, sign *= zeroSign)
    {
        sumA += sign * denominator[i].real();
        sumB += sign * numerator[i];
    }
    const auto gain = sumA / sumB;
    d.coefficients = {};
    for (size_t i = 0; i <= order; ++i)
    {
        d.coefficients[i] = gain * numerator[i];
        d.coefficients[order + 1 + i] = denominator[i].real();
    }
    d.coefficientCount = 2 * d.order + 2;
    d.sectionCount = 0;
}

bool designBandCut (IIRFilterDesc& d, double frequency, bool highPass)
{
    const auto k = std::tan (pi * frequency / d.sampleRate);
    d.order = std::clamp (d.order, 1, maxDirectOrder);
    if (d.cascaded)
    {
        // The cascade repeats one second-order section: a low-pass rounds an odd order up.
        if (! highPass && d.order % 2 != 0)
            d.order += 1;
        storeSection (d, butterworthSection (k, highPass), std::max (1, d.order / 2));
        return true;
    }
    if (d.order == 2)
        store (d, butterworthSection (k, highPass));
    else
        storeButterworth (d, k, highPass);
    d.sectionCount = 0;
    return true;
}

struct Angles
{
    double cosW, sinW;
};

Angles anglesOf (double frequency, double sampleRate)
{
    const auto w = 2.0 * pi * frequency / sampleRate;
    return { std::cos (w), std::sin (w) };
}

bool designResonant (IIRResoFilterDesc& d, bool highPass)
{
    const auto [cosW, sinW] = anglesOf (d.frequency, d.sampleRate);
    const auto alpha = sinW / (2.0 * d.q);
    const auto b0 = highPass ? (1.0 + cosW) / 2.0 : (1.0 - cosW) / 2.0;
    storeSection (d, { b0, highPass ? -(1.0 + cosW) : 1.0 - cosW, b0, 1.0 + alpha, -2.0 * cosW, 1.0 - alpha }, std::max (1, d.order / 2));
    return true;
}

bool designBandPass (IIRBandPassDesc& d)
{
    const auto [cosW, sinW] = anglesOf (atLeast2Hz (d.frequency), d.sampleRate);
    const auto alpha = sinW / (2.0 * d.q);
    if (d.cascaded && d.order % 2 != 0)
        d.order += 1;
    d.order = std::max (d.order, 2);
    storeSection (d, { alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * cosW, 1.0 - alpha }, d.order / 2);
    return true;
}

double amplitudeOf (double gain)
{
    const auto root = std::sqrt (gain);
    return root > 0.0 ? root : 0.0;
}

bool designPeaking (IIRPeakingDesc& d)
{
    const auto [cosW, sinW] = anglesOf (atLeast2Hz (d.frequency), d.sampleRate);
    const auto alpha = sinW / (2.0 * d.q), a = amplitudeOf (d.gain);
    storeSecondOrder (d, { 1.0 + alpha * a, -2.0 * cosW, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * cosW, 1.0 - alpha / a });
    return true;
}

bool designShelf (IIRShelfDesc& d, bool high)
{
    const auto [cosW, sinW] = anglesOf (atLeast2Hz (d.frequency), d.sampleRate);
    const auto a = amplitudeOf (d.gain);
    const auto beta = sinW * std::sqrt (a) / d.q;
    // The high shelf is the low shelf with the sign of cos w turned (and of b1 and a1 with it).
    const auto s = high ? -1.0 : 1.0;
    const auto c = s * cosW;
    storeSecondOrder (d, { a * ((a + 1) - (a - 1) * c + beta), s * 2 * a * ((a - 1) - (a + 1) * c),
                           a * ((a + 1) - (a - 1) * c - beta), (a + 1) + (a - 1) * c + beta,
                           -s * 2 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - beta });
    return true;
}

struct RiaaRow
{
    double sampleRate, gain;
};

// The gain that makes each rate's response 0 dB at 1 kHz. (At 22050 Hz it is computed the same
// way; borrowing the 16000 Hz gain there would leave 1 kHz 1.7 dB loud.)
constexpr RiaaRow riaaRows[] = { { 8000, 0.5009323156843 },   { 11025, 0.3743748953856 },  { 16000, 0.2818945719821 },
                                 { 22050, 0.2320396398135 },  { 32000, 0.1947949715718 },  { 44100, 0.1718357476269 },
                                 { 48000, 0.1663632703638 },  { 64000, 0.1480445463426 },  { 88200, 0.1266541130703 },
                                 { 96000, 0.1207880121105 },  { 192000, 0.07451436300135 } };
constexpr double riaaZeros[] = { 1.0, -0.3692283345225, -0.5232296199169 };
constexpr double riaaPoles[] = { 1.0, -1.730255071225, 0.7321212305227 };

bool designRiaa (RiaaFilterDesc& d)
{
    const auto row = std::find_if (std::begin (riaaRows), std::end (riaaRows), [&] (const RiaaRow& r) { return r.sampleRate == d.sampleRate; });
    Biquad q {};
    if (row != std::end (riaaRows))
    {
        const auto g = row->gain;
        if (d.mode == 1)
            q = { g * riaaZeros[0], g * riaaZeros[1], g * riaaZeros[2], riaaPoles[0], riaaPoles[1], riaaPoles[2] };
        else
            q = { riaaPoles[0] / g, riaaPoles[1] / g, riaaPoles[2] / g, riaaZeros[0], riaaZeros[1], riaaZeros[2] };
    }
    storeSecondOrder (d, q);
    return true;
}

bool designAntiAliasing (AntiAliasingFilterDesc& d)
{
    const auto normalised = std::max (d.ratio > 1.0 ? 0.5 / d.ratio : 0.5 * d.ratio, 0.001);
    storeSecondOrder (d, butterworthSection (std::tan (pi * normalised), false));
    return true;
}

/** The equal-loudness set of the description's rate, or null: no other rate has one. */
const EqualLoudnessCoefficients* findEqualLoudness (const IIRFilterDesc& d)
{
    const auto* row = std::find_if (std::begin (equalLoudnessTable), std::end (equalLoudnessTable),
                                    [&d] (const auto& r) { return r.sampleRate == d.sampleRate; });
    return row != std::end (equalLoudnessTable) ? row : nullptr;
}

/** Direct form of order 10 from the published set; an unsupported rate keeps what was there. */
bool designEqualLoudness (IIRFilterDesc& d)
{
    const auto* row = findEqualLoudness (d);
    if (row == nullptr)
        return false;
    constexpr int order = 10;
    d.order = order;
    d.cascaded = false;
    d.sectionCount = 0;
    d.coefficients = {};
    std::copy (std::begin (row->b), std::end (row->b), d.coefficients.begin());
    std::copy (std::begin (row->a), std::end (row->a), d.coefficients.begin() + order + 1);
    d.coefficientCount = 2 * order + 2;
    return true;
}

/** The equal-loudness filter's high-pass is a second-order Butterworth section at its rate's
    published cut-off (150 Hz from 32 kHz up; a fixed 150 Hz would differ from the published sets
    below that). */
bool designEqualLoudnessHighPass (IIRFilterDesc& d)
{
    const auto* row = findEqualLoudness (d);
    if (row == nullptr)
        return false;
    d.order = 2;
    d.cascaded = true;
    storeSection (d, butterworthSection (std::tan (pi * row->highPassCutOff / d.sampleRate), true), 1);
    return true;
}

bool refuse (IIRFilterDesc& d)
{
    d.coefficients = {};
    d.order = -1;
    return false;
}

template <typename Desc>
Desc* as (IIRFilterDesc& d)
{
    return dynamic_cast<Desc*> (&d);
}
} // namespace iir_design

bool designIIRFilter (IIRFilterDesc& d)
{
    using namespace iir_design;
    // The equal-loudness types know their rates exactly, and any other rate (NaN, 0 or a huge one
    // too) leaves the caller's previous coefficients in place.
    if (d.type == IIRFilterDesc::equalLoudness)
        return designEqualLoudness (d);
    if (d.type == IIRFilterDesc::equalLoudnessHighPass)
        return designEqualLoudnessHighPass (d);
    if (! (d.sampleRate > 0.0) || ! std::isfinite (d.sampleRate))
        return refuse (d);
    switch (d.type)
    {
        case IIRFilterDesc::butterworthLowPass:
        case IIRFilterDesc::butterworthHighPass:
            if (auto* bandCut = as<IIRBandCutDesc> (d))
                return designBandCut (d, bandCut->frequency, d.type == IIRFilterDesc::butterworthHighPass);
            break;
        case IIRFilterDesc::resonantLowPass:
        case IIRFilterDesc::resonantHighPass:
            if (auto* reso = as<IIRResoFilterDesc> (d))
                return designResonant (*reso, d.type == IIRFilterDesc::resonantHighPass);
            break;
        case IIRFilterDesc::bandPass:
            if (auto* band = as<IIRBandPassDesc> (d))
                return designBandPass (*band);
            break;
        case IIRFilterDesc::peaking:
            if (auto* peak = as<IIRPeakingDesc> (d))
                return designPeaking (*peak);
            break;
        case IIRFilterDesc::lowShelf:
        case IIRFilterDesc::highShelf:
            if (auto* shelf = as<IIRShelfDesc> (d))
                return designShelf (*shelf, d.type == IIRFilterDesc::highShelf);
            break;
        case IIRFilterDesc::riaa:
            if (auto* riaa = as<RiaaFilterDesc> (d))
                return designRiaa (*riaa);
            break;
        case IIRFilterDesc::antiAliasing:
            if (auto* antiAliasing = as<AntiAliasingFilterDesc> (d))
                return designAntiAliasing (*antiAliasing);
            break;
        default:
            break;
    }
    return refuse (d);
}

} // namespace vsp
