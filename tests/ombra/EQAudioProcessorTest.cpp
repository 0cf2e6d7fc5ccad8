/*
 * Checks an EQ by playing sines through it and comparing the measured gain with one computed from
 * the filter descriptions. A second preset object, given the same rate and gains as the EQ,
 * supplies those descriptions, so the expected curve never passes through the audio code. Further
 * tests look at band kills, at the laws from gain to filter gain and q, and at values out of
 * range. The last one changes settings on one thread while another processes blocks.
 */
#include "ombra/AlignedAudioBuffer.h"
#include "ombra/EQAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <thread>

namespace
{

using Desc = ombra::IIRFilterDesc;
constexpr double pi = 3.14159265358979323846;

/** The response in dB of a description at a frequency, from its analog prototype evaluated at the
    frequency the bilinear transform maps there (prewarped at the filter's own frequency). */
double referenceGainDb (const Desc& d, double frequency)
{
    // Both frequencies must lie below half the sample rate, where the tangent has its pole.
    // Dividing the two warped values makes s exactly j at the filter's own frequency, whatever the
    // rate.
    const auto warp = [&] (double f) { return std::tan (pi * f / d.sampleRate); };
    const std::complex<double> s (0.0, warp (frequency) / warp (d.frequency));
    // A is the square root because a peak multiplies by it above and divides by it below: at s =
    // j, h is (jA/q) / (j/(Aq)) = A * A, the full gain. A gain of 0.01 thus gives -40 dB there.
    const auto A = std::sqrt (d.gain);
    const auto q = d.kind == Desc::butterworthLowPass || d.kind == Desc::butterworthHighPass ? std::sqrt (0.5) : d.q;
    std::complex<double> h;
    switch (d.kind)
    {
        case Desc::butterworthLowPass: h = 1.0 / (s * s + s / q + 1.0); break;
        case Desc::butterworthHighPass: h = s * s / (s * s + s / q + 1.0); break;
        case Desc::bandPass: h = (s / q) / (s * s + s / q + 1.0); break;
        case Desc::peaking: h = (s * s + s * (A / q) + 1.0) / (s * s + s / (A * q) + 1.0); break;
        case Desc::lowShelf: h = A * (s * s + std::sqrt (A) / q * s + A) / (A * s * s + std::sqrt (A) / q * s + 1.0); break;
        case Desc::highShelf: h = A * (A * s * s + std::sqrt (A) / q * s + 1.0) / (s * s + std::sqrt (A) / q * s + A); break;
        default: h = 1.0;
    }
    // A cascade is taken as equal second-order sections, so order 4 squares the magnitude and
    // doubles the dB: a Butterworth at its own frequency has 0.707 per section, about -3 dB, and
    // -6 dB for two.
    const auto sections = d.cascade && d.order > 2 ? d.order / 2 : 1;
    return 20.0 * std::log10 (std::pow (std::abs (h), sections));
}

/** Plays a sine through the EQ block by block and returns the gain in dB of the settled output. */
double measureGainDb (ombra::EQAudioProcessor& eq, double rate, double frequency)
{
    constexpr int block = 512;
    // One second is played and only the later half counted, so that a filter's start, a changed
    // setting or the tail of an earlier measurement on the same EQ has died away.
    const auto total = (int) rate, settled = total / 2;
    ombra::AlignedAudioBuffer buffer (2, block);
    juce::MidiBuffer midi;
    double inPower = 0.0, outPower = 0.0;
    for (int start = 0; start < total; start += block)
    {
        for (int i = 0; i < block; ++i)
        {
            // The phase comes from the absolute sample number, so the sine runs on unbroken from
            // block to block; a jump would add other frequencies to the measurement.
            const auto x = (float) std::sin (2.0 * pi * frequency * (start + i) / rate);
            buffer.getBuffer().setSample (0, i, x);
            buffer.getBuffer().setSample (1, i, x);
        }
        eq.processBlock (buffer.getBuffer(), midi);
        // Whole blocks are counted or skipped: at 48 kHz the first one counted starts at 24064,
        // the first multiple of 512 not below 24000. The input is computed anew because the EQ has
        // overwritten it in the buffer.
        for (int i = 0; i < block && start >= settled; ++i)
        {
            const auto x = std::sin (2.0 * pi * frequency * (start + i) / rate);
            inPower += x * x;
            outPower += std::pow (buffer.getBuffer().getSample (1, i), 2.0);
        }
    }
    // Summed squares are powers, hence 10 and not 20 before the logarithm. A silent output gives
    // minus infinity, which still passes a "less than" check.
    return 10.0 * std::log10 (outPower / inPower);
}

struct ResponseCase
{
    const char* name;
    int preset, band;
    float control;
    double rate;
    std::vector<double> frequencies;
};

class EQResponse : public testing::TestWithParam<ResponseCase> {};

TEST_P (EQResponse, MeasuredSinesFollowTheDesignedResponse)
{
    const auto& c = GetParam();
    ombra::EQAudioProcessor eq (2);
    eq.selectPreset (c.preset);
    eq.prepareToPlay (c.rate, 512);
    eq.setControl (c.band, c.control);

    // The same preset on its own gives the band descriptions the EQ must follow.
    auto preset = ombra::EQAudioProcessorPreset::create (c.preset);
    // The rate must match the EQ's, since the reference warps its frequencies with the rate held
    // in the description.
    preset->setSampleRate (c.rate);
    for (int b = 0; b < 3; ++b)
        preset->updateBand (b, b == c.band ? preset->gainFromControl (b, c.control) : preset->gainFromControl (b, 0.5f), false);

    for (auto f : c.frequencies)
    {
        // Adding dB multiplies the responses, which fits bands passed one after another. The two
        // untouched bands count too; control 0.5 is gain 1.
        double expected = 0.0;
        for (int b = 0; b < 3; ++b)
            expected += referenceGainDb (*preset->getFilterDesc (b), f);
        EXPECT_NEAR (measureGainDb (eq, c.rate, f), expected, 0.5) << c.name << " at " << f << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (Presets, EQResponse, testing::Values (
    ResponseCase { "classic flat", 0, 1, 0.5f, 48000, { 100, 1000, 10000 } },
    ResponseCase { "classic mid cut", 0, 1, 0.0f, 44100, { 500, 2000, 8000 } },
    ResponseCase { "classic mid cut at 96 kHz", 0, 1, 0.0f, 96000, { 2000, 4354 } },
    ResponseCase { "classic bass boost", 0, 0, 1.0f, 48000, { 50, 200, 1000 } },
    ResponseCase { "classic treble boost", 0, 2, 1.0f, 48000, { 1000, 5000, 15000 } },
    ResponseCase { "DJM mid boost", 1, 1, 1.0f, 48000, { 300, 1000, 3000 } },
    ResponseCase { "DJM bass cut", 1, 0, 0.25f, 96000, { 70, 700 } }));

TEST (EQAudioProcessor, ClassicMidCutSitsAt2kHzWhateverTheRate)
{
    // Coefficients worked out for 44.1 kHz but run at 96 kHz would move the dip to about 2000 *
    // 96000 / 44100 = 4354 Hz, and the reading at 2 kHz would miss -40 dB. No preset is selected,
    // so this is the one a new EQ starts with.
    for (double rate : { 44100.0, 96000.0 })
    {
        ombra::EQAudioProcessor eq (2);
        eq.prepareToPlay (rate, 512);
        eq.setMidControl (0.0f);
        EXPECT_NEAR (measureGainDb (eq, rate, 2000.0), -40.0, 0.5) << rate;
    }
}

TEST (EQAudioProcessor, IsolatorKillTakesABandOut)
{
    ombra::EQAudioProcessor eq (2);
    eq.selectPreset (3);
    eq.prepareToPlay (48000, 512);
    eq.setBandKill (ombra::EQAudioProcessor::mid, true);
    eq.setBandKill (ombra::EQAudioProcessor::high, true);

    // Only the fourth-order low-pass is left: 100 Hz passes, 2 kHz does not.
    EXPECT_NEAR (measureGainDb (eq, 48000, 100.0), 0.0, 0.5);
    EXPECT_LT (measureGainDb (eq, 48000, 2000.0), -40.0);

    // With the third band killed as well nothing is left to pass, so even 100 Hz must vanish.
    eq.setBandKill (ombra::EQAudioProcessor::low, true);
    EXPECT_LT (measureGainDb (eq, 48000, 100.0), -100.0);
}

TEST (EQAudioProcessorPreset, BandLaws)
{
    struct Case { const char* name; int preset, band; float gain; bool kill; double descGain, q; };
    // The gain asked for is not always the filter's gain: classic turns 2 into 4 and 0.05 into
    // 0.01, the same as its kill. DJM stops at 0.0501, about -26 dB, and its q follows the dB
    // value, here 0.02 * 26 = 0.52. The isolator quarters gains below 0.05, so 0.025 becomes
    // 0.00625, and its kill is a true zero.
    const Case cases[] = {
        { "classic unity", 0, 1, 1.0f, false, 1.0, 0.9999 },
        { "classic floor", 0, 0, 0.05f, false, 0.01, 0.9999 },
        { "classic kill", 0, 2, 2.0f, true, 0.01, 0.9999 },
        { "classic top", 0, 2, 2.0f, false, 4.0, 0.9999 },
        { "DJM boost", 1, 0, 2.0f, false, 2.0, 0.0193 * 20.0 * std::log10 (2.0) },
        { "DJM floor", 1, 1, 0.01f, false, 0.0501f, -0.02 * 20.0 * std::log10 (0.0501f) },
        { "DJM unity", 1, 2, 1.0f, false, 1.0, 1.0 },
        { "isolator at 0.05", 3, 0, 0.05f, false, 0.05f, 0.01 },
        { "isolator below 0.05", 3, 0, 0.025f, false, 0.25 * 0.025f, 0.01 },
        { "isolator kill", 3, 1, 1.0f, true, 0.0, 0.155 },
    };
    for (const auto& c : cases)
    {
        auto preset = ombra::EQAudioProcessorPreset::create (c.preset);
        preset->updateBand (c.band, c.gain, c.kill);
        EXPECT_NEAR (preset->getFilterDesc (c.band)->gain, c.descGain, 1e-6) << c.name;
        EXPECT_NEAR (preset->getFilterDesc (c.band)->q, c.q, 1e-6) << c.name;
        EXPECT_FLOAT_EQ (preset->controlFromGain (c.band, 1.0f), 0.5f) << c.name;
    }
    EXPECT_EQ (ombra::EQAudioProcessorPreset::create (1)->getFilterDesc (3), nullptr);
    EXPECT_EQ (ombra::EQAudioProcessorPreset::getName (2), "DJM EQ + ISO KILLS");
    EXPECT_EQ (ombra::EQAudioProcessorPreset::getName (7), "");
}

TEST (EQAudioProcessor, RepeatedOrHostileValuesMarkNothing)
{
    ombra::EQAudioProcessor eq (2);
    // NaN fails every ordered comparison, so a plain range check can let it through; the gain must
    // stay at 1.
    eq.setLowControl (std::nanf (""));
    EXPECT_EQ (eq.getBandGain (0), 1.0f);
    // Too large a control ends at the top of the range, control 1 and gain 2, while a band that
    // does not exist, as below, has only to be harmless.
    eq.setHighControl (7.0f);
    EXPECT_EQ (eq.getBandGain (2), 2.0f);
    EXPECT_FLOAT_EQ (eq.getControl (2), 1.0f);
    eq.setBandGain (5, 1.0f);
    eq.selectPreset (-4);
    EXPECT_EQ (eq.getPresetIndex(), 0);
}

TEST (EQAudioProcessor, PresetsSwitchWhileTheAudioThreadRuns)
{
    ombra::EQAudioProcessor eq (2);
    eq.prepareToPlay (48000, 256);
    std::atomic<bool> stop { false }, finite { true };
    std::thread audio ([&] {
        ombra::AlignedAudioBuffer buffer (2, 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            for (int i = 0; i < 256; ++i)
                buffer.getBuffer().setSample (0, i, (float) std::sin (i * 0.3));
            // The buffer belongs to this thread alone; the EQ is what both threads touch, and
            // blocks keep the 256 samples it was prepared for.
            eq.processBlock (buffer.getBuffer(), midi);
            if (! std::isfinite (buffer.getBuffer().getSample (0, 255)))
                finite = false;
        }
    });

    for (int i = 0; i < 2000; ++i)
    {
        // The differing periods mix presets, bands and values. A kill is also undone: i = 7 kills
        // band 1, and i = 10 releases it.
        eq.selectPreset (i % 4);
        eq.setControl (i % 3, (float) (i % 11) / 10.0f);
        eq.setBandKill (i % 3, i % 7 == 0);
    }
    // The flag must be set before the join, or the audio loop would never end and the join would
    // wait forever.
    stop = true;
    audio.join();
    EXPECT_TRUE (finite.load());
}

} // namespace
