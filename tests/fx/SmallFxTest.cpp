/*
 * Drives several effects through their normalised tweaks and checks three things against each
 * other: the value that arrives in the wrapped unit, the position that reads back and the text
 * that is shown. The audio tests also process blocks, and there the order matters: the shared
 * scratch is allocated first, the effect is prepared, processed and released, and the scratch is
 * freed last. The leveller and the macro take ownership of an inner effect, form their name from
 * it and run it inside their own processing.
 */
#include "fx/fx/SmallFxFactory.h"
#include "tests/fx/TweakValues.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

using fx_test::valueOf;

TEST (SmallFx, TablesMapTheirTweaksAndClampEveryTableIndex)
{
    // The factory hands back the concrete effect, so getTypedUnit() can read the unit's own values
    // beside the generic tweak interface.
    auto crusher = fx::makeBitCrusherFx (2);
    EXPECT_EQ (crusher->getName(), "BitCrusher");
    struct BitsCase
    {
        double x;
        int bits;
        double readBack;
    };
    // Positions 1.5 and -3.0 lie outside 0 .. 1 and must land on the ends, 32 bits and 1 bit. They
    // read back as 1.0 and 0.0, the clamped positions, not the numbers written.
    const BitsCase cases[] = { { 1.0, 32, 1.0 }, { 0.5, 9, 0.5 }, { 0.0, 1, 0.0 }, { 1.5, 32, 1.0 }, { -3.0, 1, 0.0 } };
    for (const auto& c : cases)
    {
        crusher->setTweak (4, valueOf (c.x));
        EXPECT_EQ (crusher->getTypedUnit().getBits(), c.bits) << c.x;
        EXPECT_EQ (crusher->getTweak (4).getFirstValue(), c.readBack) << c.x;
    }
    crusher->setTweak (4, valueOf (1.0));
    EXPECT_EQ (crusher->getTweakText (4, 0), "32");
    // Nothing has written the mix before this, so the 0.5 expected below is its starting value,
    // left alone by the NaN.
    crusher->setTweak (0, valueOf (std::nan ("")));
    EXPECT_EQ (crusher->getTypedUnit().getMix(), 0.5) << "NaN never reaches the unit";

    auto tremolo = fx::makeTremoloFx (2);
    tremolo->setTweak (tremolo->findTweakIndex ("RateSyncOnBeat"), valueOf (0.0));
    tremolo->setTweak (0, valueOf (1.0));
    EXPECT_EQ (tremolo->getTypedUnit().getWaveform(), 3);
    EXPECT_EQ (tremolo->getTweakText (0, 0), "sawtooth");
    // Position 1.0 already selects the last waveform, index 3. A position of 99 has to be clamped
    // before the table lookup, or the index would run past the end.
    tremolo->setTweak (0, valueOf (99.0));
    EXPECT_EQ (tremolo->getTweakText (0, 0), "sawtooth");
    // Four tweaks of the effect's own, then four more for its one time parameter, the rate.
    EXPECT_EQ (tremolo->getNumTweaks(), 4 + 4) << "the rate can follow the tempo";
    // Switching sync off puts the knob's list default back: 0.01 + 49.99 × 0.5 Hz.
    tremolo->setTweak (tremolo->findTweakIndex ("RateSyncOnBeat"), valueOf (1.0));
    // Sync had to go on first: the off value is already set from above, and only a real change
    // from on to off makes the effect write the knob's default to the unit.
    tremolo->setTweak (tremolo->findTweakIndex ("RateSyncOnBeat"), valueOf (0.0));
    EXPECT_DOUBLE_EQ (tremolo->getTypedUnit().getRate(), 25.005);
    tremolo->setTweak (3, valueOf (1.0));
    EXPECT_EQ (tremolo->getTweakText (3, 0), "true");

    auto noise = fx::makeNoiseFx (2);
    // The bottom of the level range is a finite gain: -96 dB / 20 = -4.8, and 10^-4.8 is about
    // 0.0000158. The text can therefore show a number of decibels rather than minus infinity.
    noise->setTweak (0, valueOf (0.0));
    EXPECT_EQ (noise->getTweakText (0, 0), "-96.0dBFS") << "the gain is 10^-4.8, not 0";
    fx::MultiCombinableTweak<2> inputs;
    inputs.setValue (0.5, 0);
    inputs.setValue (0.5, 1);
    double product = 0.0;
    // Both inputs are set, so the combinator for the level multiplies them: 0.5 × 0.5 = 0.25. The
    // call returns true because it produced a value.
    ASSERT_TRUE (noise->createCombinator (0)->combine (inputs, product));
    EXPECT_EQ (product, 0.25);
}

/** The mel scale from its definition, for the frequency tweaks' expected values. */
double melHz (double lowHz, double highHz, double x)
{
    // Maps hertz to mel. 0 Hz gives 0 and 700 Hz gives 2595 × log10 (2), about 781.
    const auto mel = [] (double hz) { return 2595.0 * std::log10 (1.0 + hz / 700.0); };
    // Interpolates in mel, not in hertz. For 20 .. 22050 Hz at x = 0.5 this gives about 1978 mel,
    // which is about 3347 Hz; the middle in hertz would be 11035.
    const auto m = mel (lowHz) + (mel (highHz) - mel (lowHz)) * x;
    // Inverts the lambda above, so x = 0 returns lowHz and x = 1 returns highHz, up to rounding.
    return 700.0 * (std::pow (10.0, m / 2595.0) - 1.0);
}

/** Where a frequency sits on the mel scale between two others, 0 .. 1. */
double melPosition (double lowHz, double highHz, double hz)
{
    // Leaves out the factor 2595 that melHz uses: it would appear above and below the fraction in
    // the next line and cancel.
    const auto mel = [] (double f) { return std::log10 (1.0 + f / 700.0); };
    // The inverse of melHz over the same limits. The limits must differ, or the divisor is zero.
    // With 20 and 22050 Hz, 300 Hz sits at about 0.095 and 3000 Hz at about 0.474.
    return (mel (hz) - mel (lowHz)) / (mel (highHz) - mel (lowHz));
}

TEST (SmallFx, TheAutoFilterMapsItsSixteenTweaksOntoTheUnitAndItsRateCanFollowTheTempo)
{
    auto autoFilter = fx::makeAutoFilterFx (2);
    EXPECT_EQ (autoFilter->getName(), "AutoFilter");
    EXPECT_EQ (autoFilter->getNumTweaks(), 16 + 4) << "the LFO rate can follow the tempo";
    const char* const names[] = { "Depth",         "Dry level",    "Lfo kind",      "Lfo rate",      "Low resonance",  "Low min freq",
                                  "Low max freq",  "Low min gain", "Low max gain",  "Low mix level", "High resonance", "High min freq",
                                  "High max freq", "High min gain", "High max gain", "High mix level" };
    // In the order of the names above. The four frequency entries hold hertz, so they cannot be
    // passed to setTweak as positions the way the cases further down pass theirs.
    const double defaults[] = { 0, 1, 0, 0.5, 0.5, 50, 500, 1, 1, 1, 0.5, 500, 5000, 1, 1, 1 };
    for (int i = 0; i < 16; ++i)
    {
        const auto& info = autoFilter->getTweakInfo (i);
        EXPECT_EQ (info.name, names[i]);
        EXPECT_EQ (info.defaultValue, defaults[i]) << names[i] << ": the frequencies' defaults are in Hz";
        // Just the LFO rate, tweak 3, carries the flag; it is also the one parameter for which the
        // wrapper reports a time range below.
        EXPECT_EQ (info.auxFlag, i == 3 ? 1 : 0) << names[i];
    }

    const auto& unit = autoFilter->getTypedUnit();
    // One tweak write and its expected effect. The unit is read through a function because the
    // reading must happen after the write, not while the table is built; text is null where no
    // text is compared.
    struct Case
    {
        int index;
        double x;
        std::function<double()> unitValue;
        double expected;
        const char* text;
    };
    // Returns a pointer to the band rather than a copy, so each case reads the live value. The
    // cases capture both lambdas by reference, which holds as long as they are used inside this
    // test.
    const auto low = [&unit] { return &unit.getLowBand(); };
    const auto high = [&unit] { return &unit.getHighBand(); };
    // Tweak 3 has no row here, because its knob is tied to the tempo tweaks and is checked further
    // down. The level rows are linear in decibels: the shelf gains span -12 .. 12 dB, so 0.75
    // gives -12 + 24 × 0.75 = 6 dB, and 0.5 gives 0 dB, a gain of 1. The shape steps up at 0.5:
    // 0.49 is still shape 0.
    const Case cases[] = {
        { 0, 0.25, [&] { return unit.getDepth(); }, 0.25, "25.00%" },
        { 1, 0.0, [&] { return unit.getDryGain(); }, std::pow (10.0, -96.0 / 20.0), "-96.0dBFS" },
        { 1, 1.0, [&] { return unit.getDryGain(); }, std::pow (10.0, 6.0 / 20.0), "6.0dBFS" },
        { 2, 0.49, [&] { return (double) unit.getWaveform(); }, 0, "square" },
        { 2, 0.5, [&] { return (double) unit.getWaveform(); }, 1, "sine" },
        { 2, 1.0, [&] { return (double) unit.getWaveform(); }, 2, "triangle" },
        { 4, 1.0, [&] { return low()->q.load(); }, 15.0, "100%" },
        { 5, 0.0, [&] { return low()->minFrequency.load(); }, 20.0, "20.00Hz" },
        { 6, 0.5, [&] { return low()->maxFrequency.load(); }, melHz (20.0, 22050.0, 0.5), nullptr },
        { 7, 0.5, [&] { return low()->gainAtZero.load(); }, 1.0, "0.0dBFS" },
        { 8, 1.0, [&] { return low()->gainAtOne.load(); }, std::pow (10.0, 12.0 / 20.0), "12.0dBFS" },
        { 9, 0.3, [&] { return low()->mix.load(); }, 0.3, "30.00%" },
        { 10, 0.0, [&] { return high()->q.load(); }, 0.1, "0%" },
        { 11, 1.0, [&] { return high()->minFrequency.load(); }, 22050.0, "22050.00Hz" },
        { 12, 0.25, [&] { return high()->maxFrequency.load(); }, melHz (20.0, 22050.0, 0.25), nullptr },
        { 13, 0.0, [&] { return high()->gainAtZero.load(); }, std::pow (10.0, -12.0 / 20.0), "-12.0dBFS" },
        { 14, 0.75, [&] { return high()->gainAtOne.load(); }, std::pow (10.0, 6.0 / 20.0), "6.0dBFS" },
        { 15, 1.0, [&] { return high()->mix.load(); }, 1.0, "100.00%" },
    };
    for (const auto& c : cases)
    {
        autoFilter->setTweak (c.index, valueOf (c.x));
        // The tolerance grows with the value: about 0.022 Hz at 22050 Hz, but 1e-6 for anything up
        // to 1. That is still fine enough to tell the dry level's bottom gain, about 1.6e-5, from
        // zero.
        EXPECT_NEAR (c.unitValue(), c.expected, 1e-6 * std::max (1.0, c.expected)) << names[c.index] << " at " << c.x;
        // A position between two shapes is not kept: 0.49 selects shape 0 and reads back as 0,
        // while shape 1 reads back as 0.5 and shape 2 as 1.
        const auto readBack = c.index == 2 ? c.expected * 0.5 : c.x; // the shape reads back as shape × 0.5
        EXPECT_NEAR (autoFilter->getTweak (c.index).getFirstValue(), readBack, 1e-9) << names[c.index] << " reads back";
        if (c.text != nullptr)
        {
            EXPECT_EQ (autoFilter->getTweakText (c.index, 0), c.text) << names[c.index];
        }
    }

    // Out of range is clamped, NaN changes nothing.
    autoFilter->setTweak (5, valueOf (7.0));
    // The position 7.0 counts as 1.0, the top of the range. The NaN written next must leave this
    // same frequency in place.
    EXPECT_NEAR (unit.getLowBand().minFrequency.load(), 22050.0, 1e-6);
    autoFilter->setTweak (5, valueOf (std::nan ("")));
    EXPECT_NEAR (unit.getLowBand().minFrequency.load(), 22050.0, 1e-6);

    // The rate's knob: 0.01 + 49.99 × x Hz; switching sync off puts the list default back.
    const auto sync = autoFilter->findTweakIndex ("LfoRateSyncOnBeat");
    // The name starts with the wrapper's parameter name, "LfoRate", not the tweak's "Lfo rate". An
    // unknown name gives -1, so this check stops the test before a bad index is used; a time tweak
    // comes after the 16 static ones.
    ASSERT_GE (sync, 16);
    autoFilter->setTweak (sync, valueOf (1.0));
    // Turning sync off after it was on hands the default position 0.5 back: 0.01 + 49.99 × 0.5 =
    // 25.005 Hz.
    autoFilter->setTweak (sync, valueOf (0.0));
    EXPECT_DOUBLE_EQ (unit.getLfoRate(), 25.005);
    // With the last argument true the value is a knob position: 0.01 + 49.99 × 1.0 = 50 Hz. With
    // false, as further down, it is a period in milliseconds.
    autoFilter->getParametersWrapper()->setParameter (3, 1.0, true);
    EXPECT_DOUBLE_EQ (unit.getLfoRate(), 50.0);

    // The rate as a period from the tempo: 1000 / ms Hz, the period within 20 .. 100000 ms.
    auto* wrapper = autoFilter->getParametersWrapper();
    ASSERT_NE (wrapper, nullptr);
    // The wrapper lists the effect's own 16 parameters and not the four tempo tweaks that follow
    // them in the tweak list.
    ASSERT_EQ (wrapper->getParameters().size(), 16u);
    EXPECT_EQ (wrapper->getParameters()[3].name, "LfoRate");
    double lo = 0.0, hi = 0.0;
    EXPECT_TRUE (wrapper->getTimeRange (3, lo, hi));
    EXPECT_EQ (lo, 20.0);
    EXPECT_EQ (hi, 100000.0);
    // Parameter 4 is a resonance, not a time, so the wrapper reports no range for it.
    EXPECT_FALSE (wrapper->getTimeRange (4, lo, hi));
    // 1000 / 250 ms = 4 Hz. The 1 ms written next is raised to 20 ms, which gives 1000 / 20 = 50
    // Hz, and the NaN after it leaves those 50 Hz standing.
    wrapper->setParameter (3, 250.0, false);
    EXPECT_DOUBLE_EQ (unit.getLfoRate(), 4.0);
    wrapper->setParameter (3, 1.0, false);
    EXPECT_DOUBLE_EQ (unit.getLfoRate(), 50.0) << "a period below 20 ms is taken as 20";
    wrapper->setParameter (3, std::nan (""), false);
    EXPECT_DOUBLE_EQ (unit.getLfoRate(), 50.0);
}

TEST (SmallFx, TheAutoFilterPlaysItsShelvesWhereItsTweaksPutThemWithoutTouchingTheHeap)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    // Comes before any effect is prepared. The effect lives in the inner scope below, so it is
    // destroyed before the scratch is freed at the end.
    fx::Fx::allocateSharedScratch ({ rate, block });
    {
        auto autoFilter = fx::makeAutoFilterFx (2);
        autoFilter->setTweak (0, valueOf (0.0)); // no depth: the low shelf sits at its max, the high at its min
        // Tweak 6 is the low band's max frequency and tweak 11 the high band's min. Converting
        // hertz to a position first lets the test ask for 300 and 3000 Hz exactly and compare them
        // after processing.
        autoFilter->setTweak (6, valueOf (melPosition (20.0, 22050.0, 300.0)));
        autoFilter->setTweak (11, valueOf (melPosition (20.0, 22050.0, 3000.0)));
        autoFilter->prepare ({ rate, block });
        // Effects start bypassed, so this one has to be switched in before its output can reach
        // the buffer.
        autoFilter->setBypassed (false);
        autoFilter->setActivation (2);
        juce::AudioBuffer<float> buffer (2, block);
        audio::ProcessBuffer<float> view;
        // Drops anything counted so far, so that the total below belongs to this loop alone.
        test_support::AllocationGuard::resetViolations();
        for (int b = 0; b < 4; ++b)
        {
            // The phase runs on from block to block through b * block + i, so no jump appears at a
            // block edge. At 48 kHz, 0.05 radians per sample is a sine of about 382 Hz.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < block; ++i)
                    buffer.setSample (c, i, (float) std::sin (0.05 * (b * block + i)));
            view.view (buffer);
            // Lives until the end of this pass, so it covers the process call and nothing of the
            // buffer filling before it.
            test_support::AllocationGuard::ScopedRealTimeSection realTime;
            autoFilter->process (view);
        }
        EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
        EXPECT_NEAR (autoFilter->getTypedUnit().getLowShelfFrequency(), 300.0, 1e-6);
        EXPECT_NEAR (autoFilter->getTypedUnit().getHighShelfFrequency(), 3000.0, 1e-6);
        // Looks at the last block only, since each pass writes over the one before.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
        autoFilter->release();
    }
    fx::Fx::freeSharedScratch();
}

} // namespace

#include "fx/fx/ReverbFx.h"

namespace
{

TEST (ReverbFx, PassesItsTweaksToTheUnitAndReleasesAFreezeWhenSwitchedBackIn)
{
    fx::ReverbFx reverb;
    EXPECT_EQ (reverb.getNumTweaks(), 9);
    EXPECT_EQ (reverb.getTweakInfo (8).name, "HP Cutoff");
    // Tweak 5 sets the freeze, which the bypass calls at the end of this test are meant to keep or
    // release.
    reverb.setTweak (5, fx_test::valueOf (1.0));
    EXPECT_EQ (reverb.getTypedUnit().getFreeze(), 1.0);
    // Tweak 2 has not been written, so this is the text of its starting value.
    EXPECT_EQ (reverb.getTweakText (2, 0), "0.75");
    audio::PinLayout pins;
    reverb.declarePins (pins);
    EXPECT_EQ (pins.historyMs, 0);
    EXPECT_EQ (pins.getNumInputs(), 2);

    reverb.setBypassed (true);
    EXPECT_EQ (reverb.getTypedUnit().getFreeze(), 1.0) << "bypassing keeps the freeze";
    // Going from bypassed to active is what clears the freeze; the step into bypass above must
    // not.
    reverb.setBypassed (false);
    EXPECT_EQ (reverb.getTypedUnit().getFreeze(), 0.0);
}

} // namespace

#include "fx/fx/BiFilterFx.h"

namespace
{

TEST (BiFilterFx, ActiveFilterSelectsOnlyClearlyOutsideTheMiddle)
{
    fx::BiFilterFx filter (2);
    struct Case
    {
        double x;
        const char* text;
        double readBack;
    };
    // The tweak has three resting places, 0, 0.5 and 1, and reads back the one chosen. 0.49 and
    // 0.51 are too near the middle to select a filter and snap to 0.5, while 0.2 gives 0.0 and 0.9
    // gives 1.0.
    const Case cases[] = { { 0.5, "None", 0.5 }, { 0.49, "None", 0.5 }, { 0.2, "LPF", 0.0 }, { 0.9, "HPF", 1.0 }, { 0.51, "None", 0.5 } };
    for (const auto& c : cases)
    {
        filter.setTweak (1, fx_test::valueOf (c.x));
        EXPECT_EQ (filter.getTweakText (1, 0), c.text) << c.x;
        EXPECT_EQ (filter.getTweak (1).getFirstValue(), c.readBack) << c.x;
    }
    fx::MultiCombinableTweak<2> inputs;
    // One input is set and the other left empty. A product would hand back 0.5; choosing between
    // two steps turns 0.5 into the upper one, 1.0.
    inputs.setValue (0.5, 0);
    double value = 0.0;
    ASSERT_TRUE (filter.createCombinator (0)->combine (inputs, value));
    EXPECT_EQ (value, 1.0) << "Wet/Dry as an enumeration of two";
}

} // namespace

#include "fx/fx/LevellerFx.h"
#include "fx/fx/RMSTweakCombinator.h"

namespace
{

TEST (LevellerFx, TrimsInAndOutInDecibelsAndStaysDryWhenBypassed)
{
    fx::Fx::allocateSharedScratch ({ 48000.0, 64 });
    fx::LevellerFx leveller (std::make_unique<fx::ReverbFx>());
    EXPECT_EQ (leveller.getName(), "ReverbModulator");
    struct Case
    {
        double x, gain;
        const char* text;
    };
    // The trim is linear in decibels from -9 to 6, so unity gain is not in the middle: -9 + 15 ×
    // 0.6 = 0 dB.
    const Case cases[] = { { 0.6, 1.0, "0.0dB" }, { 1.0, std::pow (10.0, 6.0 / 20.0), "6.0dB" }, { 0.0, std::pow (10.0, -9.0 / 20.0), "-9.0dB" } };
    for (const auto& c : cases)
    {
        leveller.setTweak (fx::LevellerFx::outputGainTweak, fx_test::valueOf (c.x));
        EXPECT_NEAR (leveller.getTweak (fx::LevellerFx::outputGainTweak).getFirstValue(), c.x, 1e-12);
        EXPECT_EQ (leveller.getTweakText (fx::LevellerFx::outputGainTweak, 0), c.text);
    }
    fx::MultiCombinableTweak<2> inputs;
    double rms = 0.0;
    // With no input set there is nothing to average, and the combinator says so by returning
    // false.
    EXPECT_FALSE (leveller.createCombinator (0)->combine (inputs, rms));
    inputs.setValue (0.6, 0);
    inputs.setValue (0.8, 1);
    ASSERT_TRUE (leveller.createCombinator (0)->combine (inputs, rms));
    // The mean of the squares is (0.36 + 0.64) / 2 = 0.5, and its root about 0.707; the plain mean
    // would be 0.7.
    EXPECT_NEAR (rms, std::sqrt (0.5), 1e-12);

    // Bypassed (as effects start), the block stays dry while the chain runs on a copy.
    leveller.prepare ({ 48000.0, 64 });
    EXPECT_TRUE (leveller.isBypassed());
    juce::AudioBuffer<float> buffer (2, 64);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.25f, 64);
    audio::ProcessBuffer<float> view;
    view.view (buffer);
    leveller.process (view);
    // An exact comparison is right here, because the dry block must come back unchanged. The last
    // sample of the second channel shows that both channels are kept to their end.
    EXPECT_EQ (buffer.getSample (1, 63), 0.25f);
    leveller.release();
    fx::Fx::freeSharedScratch();
}

} // namespace

#include "fx/fx/MacroFx.h"

namespace
{

TEST (MacroFx, ListsPowerAmountEveryCurveTheInnerTweaksAndTheTrims)
{
    fx::MacroFx macro (std::make_unique<fx::BiFilterFx> (2));
    EXPECT_EQ (macro.getName(), "MacroBiFilter");
    // Power and Amount take 0 and 1, the curve tweaks for the inner parameters 2 .. 61, the six
    // inner tweaks 62 .. 67, and the trims with their curves the rest, 88 in all. The names below
    // pin where each group starts.
    EXPECT_EQ (macro.getNumTweaks(), 2 + 60 + 6 + 20);
    EXPECT_EQ (macro.getTweakInfo (0).name, "Power");
    EXPECT_EQ (macro.getTweakInfo (1).name, "Amount");
    EXPECT_EQ (macro.getTweakInfo (2).name, "Wet/DryAmount");
    EXPECT_EQ (macro.getTweakInfo (62).name, "Wet/Dry");
    EXPECT_EQ (macro.getTweakInfo (68).name, "Input gainAmount");

    // With every channel inactive the amount moves nothing the combinators leave alone...
    const auto before = macro.getTweak (macro.findTweakIndex ("Low filter cutoff")).getFirstValue();
    macro.setTweak (fx::MacroFx::amountTweak, fx_test::both (0.25, 0.75));
    EXPECT_EQ (macro.getTweak (macro.findTweakIndex ("Low filter cutoff")).getFirstValue(), before);
    // ...and with channel 0 active through an inverted curve it drives the parameter.
    macro.setTweak (macro.findTweakIndex ("Low filter cutoffActive"), fx_test::both (1.0, 0.0));
    // Active and Invert hold one value per channel, so only channel 0 is switched here.
    macro.setTweak (macro.findTweakIndex ("Low filter cutoffInvert"), fx_test::both (1.0, 0.0));
    // Channel 0 contributes 1 - 0.25 = 0.75 through its inverted curve, and channel 1 stays
    // inactive.
    macro.setTweak (fx::MacroFx::amountTweak, fx_test::both (0.25, 0.75));
    EXPECT_NEAR (macro.getTweak (macro.findTweakIndex ("Low filter cutoff")).getFirstValue(), 0.75, 1e-9);

    // Power on twice leaves it running; off switches it off at the next block.
    fx::Fx::allocateSharedScratch ({ 48000.0, 64 });
    macro.prepare ({ 48000.0, 64 });
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    audio::ProcessBuffer<float> view;
    view.view (buffer);
    macro.setTweak (fx::MacroFx::powerTweak, fx_test::valueOf (1.0));
    macro.setTweak (fx::MacroFx::powerTweak, fx_test::valueOf (1.0));
    // The power tweak only asks for the change; processing blocks carries it out, so the state is
    // read after process has run.
    macro.process (view);
    macro.process (view);
    EXPECT_EQ (macro.getActivationState(), fx::Fx::running);
    EXPECT_EQ (macro.getInnerFx().getActivationState(), fx::Fx::running) << "switched through the leveller";
    macro.setTweak (fx::MacroFx::powerTweak, fx_test::valueOf (0.0));
    // One block is enough for the switch-off to complete, as the state below shows.
    macro.process (view);
    EXPECT_EQ (macro.getActivationState(), fx::Fx::off);
    macro.release();
    fx::Fx::freeSharedScratch();
}

} // namespace
