#include "fx/fx/SmallFxFactory.h"
#include "tests/fx/TweakValues.h"

#include <gtest/gtest.h>

namespace
{

using fx_test::valueOf;

TEST (SmallFx, TablesMapTheirTweaksAndClampEveryTableIndex)
{
    auto crusher = fx::makeBitCrusherFx (2);
    EXPECT_EQ (crusher->getName(), "BitCrusher");
    struct BitsCase
    {
        double x;
        int bits;
        double readBack;
    };
    const BitsCase cases[] = { { 1.0, 32, 1.0 }, { 0.5, 9, 0.5 }, { 0.0, 1, 0.0 }, { 1.5, 32, 1.0 }, { -3.0, 1, 0.0 } };
    for (const auto& c : cases)
    {
        crusher->setTweak (4, valueOf (c.x));
        EXPECT_EQ (crusher->getTypedUnit().getBits(), c.bits) << c.x;
        EXPECT_EQ (crusher->getTweak (4).getFirstValue(), c.readBack) << c.x;
    }
    crusher->setTweak (4, valueOf (1.0));
    EXPECT_EQ (crusher->getTweakText (4, 0), "32");
    crusher->setTweak (0, valueOf (std::nan ("")));
    EXPECT_EQ (crusher->getTypedUnit().getMix(), 0.5) << "NaN never reaches the unit";

    auto tremolo = fx::makeTremoloFx (2);
    tremolo->setTweak (tremolo->findTweakIndex ("RateSyncOnBeat"), valueOf (0.0));
    tremolo->setTweak (0, valueOf (1.0));
    EXPECT_EQ (tremolo->getTypedUnit().getWaveform(), 3);
    EXPECT_EQ (tremolo->getTweakText (0, 0), "sawtooth");
    tremolo->setTweak (0, valueOf (99.0));
    EXPECT_EQ (tremolo->getTweakText (0, 0), "sawtooth");
    EXPECT_EQ (tremolo->getNumTweaks(), 4 + 4) << "the rate can follow the tempo";
    // Switching sync off puts the knob's list default back: 0.01 + 49.99 × 0.5 Hz.
    tremolo->setTweak (tremolo->findTweakIndex ("RateSyncOnBeat"), valueOf (1.0));
    tremolo->setTweak (tremolo->findTweakIndex ("RateSyncOnBeat"), valueOf (0.0));
    EXPECT_DOUBLE_EQ (tremolo->getTypedUnit().getRate(), 25.005);
    tremolo->setTweak (3, valueOf (1.0));
    EXPECT_EQ (tremolo->getTweakText (3, 0), "true");

    auto noise = fx::makeNoiseFx (2);
    noise->setTweak (0, valueOf (0.0));
    EXPECT_EQ (noise->getTweakText (0, 0), "-96.0dBFS") << "the gain is 10^-4.8, not 0";
    fx::MultiCombinableTweak<2> inputs;
    inputs.setValue (0.5, 0);
    inputs.setValue (0.5, 1);
    double product = 0.0;
    ASSERT_TRUE (noise->createCombinator (0)->combine (inputs, product));
    EXPECT_EQ (product, 0.25);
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
    reverb.setTweak (5, fx_test::valueOf (1.0));
    EXPECT_EQ (reverb.getTypedUnit().getFreeze(), 1.0);
    EXPECT_EQ (reverb.getTweakText (2, 0), "0.75");
    audio::PinLayout pins;
    reverb.declarePins (pins);
    EXPECT_EQ (pins.historyMs, 0);
    EXPECT_EQ (pins.getNumInputs(), 2);

    reverb.setBypassed (true);
    EXPECT_EQ (reverb.getTypedUnit().getFreeze(), 1.0) << "bypassing keeps the freeze";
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
    const Case cases[] = { { 0.5, "None", 0.5 }, { 0.49, "None", 0.5 }, { 0.2, "LPF", 0.0 }, { 0.9, "HPF", 1.0 }, { 0.51, "None", 0.5 } };
    for (const auto& c : cases)
    {
        filter.setTweak (1, fx_test::valueOf (c.x));
        EXPECT_EQ (filter.getTweakText (1, 0), c.text) << c.x;
        EXPECT_EQ (filter.getTweak (1).getFirstValue(), c.readBack) << c.x;
    }
    fx::MultiCombinableTweak<2> inputs;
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
    const Case cases[] = { { 0.6, 1.0, "0.0dB" }, { 1.0, std::pow (10.0, 6.0 / 20.0), "6.0dB" }, { 0.0, std::pow (10.0, -9.0 / 20.0), "-9.0dB" } };
    for (const auto& c : cases)
    {
        leveller.setTweak (fx::LevellerFx::outputGainTweak, fx_test::valueOf (c.x));
        EXPECT_NEAR (leveller.getTweak (fx::LevellerFx::outputGainTweak).getFirstValue(), c.x, 1e-12);
        EXPECT_EQ (leveller.getTweakText (fx::LevellerFx::outputGainTweak, 0), c.text);
    }
    fx::MultiCombinableTweak<2> inputs;
    double rms = 0.0;
    EXPECT_FALSE (leveller.createCombinator (0)->combine (inputs, rms));
    inputs.setValue (0.6, 0);
    inputs.setValue (0.8, 1);
    ASSERT_TRUE (leveller.createCombinator (0)->combine (inputs, rms));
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
    macro.setTweak (macro.findTweakIndex ("Low filter cutoffInvert"), fx_test::both (1.0, 0.0));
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
    macro.process (view);
    macro.process (view);
    EXPECT_EQ (macro.getActivationState(), fx::Fx::running);
    EXPECT_EQ (macro.getInnerFx().getActivationState(), fx::Fx::running) << "switched through the leveller";
    macro.setTweak (fx::MacroFx::powerTweak, fx_test::valueOf (0.0));
    macro.process (view);
    EXPECT_EQ (macro.getActivationState(), fx::Fx::off);
    macro.release();
    fx::Fx::freeSharedScratch();
}

} // namespace
