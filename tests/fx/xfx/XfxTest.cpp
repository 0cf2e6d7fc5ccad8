/*
 * Checks the effect hosts at two levels: directly as xfx::Dsp objects, and wrapped in fx::DspFx as
 * normalised tweaks. The signal tests set parameters by index, push a whole signal through run()
 * and compare the left channel with sample values or with a transfer function worked out here.
 * run() processes in blocks under the allocation guard, so a test that uses it checks for heap use
 * as well. The last test instead plays four wrapped effects on one thread while another turns
 * their tweaks.
 */
#include "fx/fx/DspFx.h"
#include "fx/xfx/DelayDsp.h"
#include "fx/xfx/EchoLine.h"
#include "fx/xfx/FlangerDsp.h"
#include "fx/xfx/HiPassDsp.h"
#include "fx/xfx/HiPassModule.h"
#include "fx/xfx/LowPassDsp.h"
#include "tests/fx/TweakValues.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <thread>

namespace
{

using Complex = std::complex<double>;
constexpr double piValue = juce::MathConstants<double>::pi;

/** Runs interleaved stereo through a host in blocks; both channels carry the signal. Checks that
    no block touched the heap. Returns the left channel. */
std::vector<float> run (xfx::Dsp& dsp, const std::vector<float>& input, int block = 256)
{
    std::vector<float> frames (input.size() * 2), out;
    for (size_t i = 0; i < input.size(); ++i)
        frames[2 * i] = frames[2 * i + 1] = input[i];
    // The count is static, shared by all runs, so whatever earlier ones left has to go first.
    test_support::AllocationGuard::resetViolations();
    for (size_t start = 0; start < input.size(); start += (size_t) block)
    {
        // The last block may be short: 20000 samples make 78 blocks of 256 and one of 32.
        const auto n = juce::jmin ((size_t) block, input.size() - start);
        test_support::AllocationGuard::ScopedRealTimeSection realTime;
        dsp.process (frames.data() + 2 * start, (int) n);
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    for (size_t i = 0; i < input.size(); ++i)
        out.push_back (frames[2 * i]);
    return out;
}

/** The gain in dB of a host at a frequency, from a steady sine. */
double measuredGainDb (xfx::Dsp& dsp, double hz, double rate, float amplitude = 0.01f)
{
    // The first second is played but not measured, so that transients can die away. The half
    // second after it holds hz half cycles, a whole number for the frequencies used here, so no
    // cut-off cycle skews the sums of squares.
    const int settle = (int) rate, measure = (int) rate / 2;
    std::vector<float> input ((size_t) (settle + measure));
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = amplitude * (float) std::sin (2.0 * piValue * hz * (double) i / rate);
    const auto out = run (dsp, input);
    double in = 0.0, o = 0.0;
    for (size_t i = (size_t) settle; i < out.size(); ++i)
    {
        in += (double) input[i] * input[i];
        o += (double) out[i] * out[i];
    }
    // The sums are energies, hence a factor of 10 and not 20: an output of half the amplitude has
    // a quarter of the energy, and 10 × log10 (0.25) = -6.02 dB. The input must not be silent, or
    // the ratio has no meaning.
    return 10.0 * std::log10 (o / in);
}

TEST (XfxHosts, ShowTheirParametersUnderTheirOwnNamesWithTheModulesSecondHidden)
{
    xfx::DelayDsp delay;
    EXPECT_EQ (delay.getName(), "Delay");
    juce::StringArray names;
    for (int i = 0; i < delay.numParameters(); ++i)
        names.add (delay.parameterInfo (i).name);
    EXPECT_EQ (names.joinIntoString (","), "WetDry,Time,Feedback,LowPassFrequency,Q,TimeEnvelop,BandPassWetDry,BandPassFrequency,BandPassQ");
    EXPECT_EQ (delay.parameterInfo (1).type, xfx::Dsp::timeType);
    EXPECT_EQ (delay.parameterValue (0), 0.5f);
    delay.setParameter (5, 900.0f);
    // The instance counts the module's hidden second parameter too, so index 5 of the host is
    // index 6 here.
    EXPECT_EQ (delay.getCurrentInstance().getValue (6), 25.0f) << "the envelope always stores 25";

    xfx::HiPassDsp hiPass;
    EXPECT_EQ (hiPass.getName(), "HighPass");
    EXPECT_EQ (hiPass.parameterInfo (0).maximum, 1.0f) << "the module declares 0..0";
    // An index past the last parameter gives an empty name instead of failing.
    EXPECT_EQ (hiPass.parameterInfo (99).name, "");

    xfx::FlangerDsp flanger;
    EXPECT_EQ (flanger.getName(), "Flanger");
    struct Text
    {
        int index;
        float value;
        const char* text;
    };
    // For parameter 4, values on either side of the known shapes share one fallback text, compared
    // letter by letter. For parameter 6, 500 shows as 1000 / 500 = 2 Hz, and 0, which has no such
    // quotient, as 0.00Hz.
    const Text texts[] = { { 4, 3.0f, "SAWTOOTH" }, { 4, 6.0f, "UNKOWN" }, { 4, -1.0f, "UNKOWN" }, { 6, 500.0f, "2.00Hz" }, { 6, 0.0f, "0.00Hz" } };
    for (const auto& t : texts)
        EXPECT_EQ (flanger.formatValue (t.index, t.value), t.text) << t.value;
    xfx::LowPassDsp lowPass;
    EXPECT_EQ (lowPass.formatValue (3, 0.25f), "0.25%") << "a well-formed text";
}

TEST (EchoLine, AFractionalDelaySplitsBetweenTheTwoNearestSamples)
{
    xfx::EchoLine line;
    line.allocate (64);
    // The whole part picks sample 10 and the fraction mixes in the next older one: 1 - 0.25 = 0.75
    // of the impulse at 10, 0.25 at 11.
    line.setDelaySamples (10.25);
    std::vector<float> out;
    for (int i = 0; i < 20; ++i)
        out.push_back (line.process (i == 0 ? 1.0f : 0.0f));
    EXPECT_FLOAT_EQ (out[10], 0.75f) << "a quarter sample past 10";
    EXPECT_FLOAT_EQ (out[11], 0.25f);
    EXPECT_EQ (out[9] + out[12], 0.0f);
    line.setDelaySamples (0.0);
    line.clear();
    EXPECT_EQ (line.process (1.0f), 0.0f) << "never a sample a whole line old";
    // The impulse of the previous call comes out now, so a delay of zero acts as a delay of one
    // sample.
    EXPECT_EQ (line.process (0.0f), 1.0f);
}

TEST (XfxDelay, MixOneIsOnlyTheEchoAndMixHalfHasBothAtFullGain)
{
    constexpr double rate = 44100.0;
    // A mix of 1 removes the dry impulse; a mix of 0.5 keeps it at its full 0.5 instead of scaling
    // it to 0.25. The echo is 0.5 in both cases.
    for (const auto& [mix, dryAtImpulse] : { std::pair { 1.0f, 0.0f }, { 0.5f, 0.5f } })
    {
        xfx::DelayDsp delay;
        delay.setParameter (0, mix);
        delay.setParameter (1, 100.0f);   // ms
        delay.setParameter (2, 0.0f);     // no feedback
        delay.setParameter (4, 0.0f);     // the low-pass mixed out
        // The impulse sits at sample 22050 and its 100 ms echo 4410 samples later, at 26460. The
        // host is not prepared here, so these positions rely on it starting at 44100 Hz.
        const int impulse = (int) rate / 2, echo = impulse + (int) (rate / 10);
        std::vector<float> input ((size_t) rate);
        input[(size_t) impulse] = 0.5f;
        const auto out = run (delay, input);
        EXPECT_NEAR (out[(size_t) impulse], dryAtImpulse, 1e-4f) << mix;
        EXPECT_NEAR (out[(size_t) echo], 0.5f, 1e-3f) << mix;
    }
}

TEST (XfxHosts, ANewSampleRateKeepsTheValuesAndTheCurrentRateChangesNothing)
{
    xfx::LowPassDsp lowPass;
    lowPass.setParameter (0, 1.0f);
    lowPass.setParameter (1, 200.0f);
    // Kept only to compare addresses: after a change of rate it must not be dereferenced, as the
    // instance behind it may be gone.
    auto* before = &lowPass.getCurrentInstance();
    lowPass.prepare (44100);
    EXPECT_EQ (&lowPass.getCurrentInstance(), before);
    lowPass.prepare (48000);
    EXPECT_NE (&lowPass.getCurrentInstance(), before);
    EXPECT_EQ (lowPass.getCurrentInstance().getValue (0), 1.0f) << "the wet mix survives the new rate";
    // Index 1 of the host, moved up by one past the hidden parameter.
    EXPECT_EQ (lowPass.getCurrentInstance().getValue (2), 200.0f);
    EXPECT_LT (measuredGainDb (lowPass, 4000.0, 48000.0), -20.0) << "still filtering at 200 Hz";
}

TEST (XfxHiPass, SpreadSectionsSitAroundTheCutOff)
{
    xfx::HiPassDsp hiPass;
    hiPass.setParameter (1, 1000.0f);
    hiPass.setParameter (3, 3.0f);
    hiPass.setParameter (4, 20.0f);
    run (hiPass, std::vector<float> (512));   // the cut-off glides there over a block
    auto& instance = static_cast<xfx::HiPassInstance&> (hiPass.getCurrentInstance());
    ASSERT_EQ (instance.getNumSections(), 3);
    // One step is 1000 × 0.20 / 3 = 66.667 Hz. Section 0 stays on the cut-off, section 1 lies one
    // step below it and section 2 two steps above.
    EXPECT_NEAR (instance.getSectionFrequency (0), 1000.0, 1e-3);
    EXPECT_NEAR (instance.getSectionFrequency (1), 933.333, 1e-3);
    EXPECT_NEAR (instance.getSectionFrequency (2), 1133.333, 1e-3);
}

TEST (XfxHiPass, FollowsTheCascadeOfItsSectionsWithinATenthOfADecibel)
{
    constexpr double rate = 48000.0, cutOff = 1000.0, rez = 0.5;
    constexpr int stages = 4;
    xfx::HiPassDsp hiPass;
    hiPass.prepare ((int) rate);
    hiPass.setParameter (1, (float) cutOff);
    hiPass.setParameter (2, (float) rez);
    hiPass.setParameter (3, (float) stages);
    // The cookbook high-pass of Q = Rez × 12 / stages, four times.
    const auto q = rez * 12.0 / stages, w0 = 2.0 * piValue * cutOff / rate, alpha = std::sin (w0) / (2.0 * q), c = std::cos (w0);
    // Here Q is 0.5 × 12 / 4 = 1.5. A section's gain at its cut-off equals Q, so at 1000 Hz the
    // four together should give 80 × log10 (1.5), about 14.1 dB.
    for (double hz : { 300.0, 700.0, 1000.0, 2000.0, 6000.0 })
    {
        // The delay of one sample as a complex number at this frequency; putting it into the
        // section's polynomials gives the response there.
        const auto z1 = std::exp (Complex (0.0, -2.0 * piValue * hz / rate));
        const auto h = ((1.0 + c) / 2.0 * (1.0 - 2.0 * z1 + z1 * z1)) / ((1.0 + alpha) - 2.0 * c * z1 + (1.0 - alpha) * z1 * z1);
        const auto expected = 20.0 * stages * std::log10 (std::abs (h));
        EXPECT_NEAR (measuredGainDb (hiPass, hz, rate), expected, 0.1) << hz << " Hz";
    }
}

TEST (XfxLowPass, FollowsItsLadderWithinATenthOfADecibel)
{
    constexpr double rate = 48000.0, cutOff = 2000.0;
    xfx::LowPassDsp lowPass;
    lowPass.prepare ((int) rate);
    lowPass.setParameter (0, 1.0f);
    lowPass.setParameter (1, (float) cutOff);
    // Four one-pole sections with the output of the sample before fed back at k (5 - k), k = 0.88;
    // no saturation amount, so small signals see a linear filter.
    const auto period = 1.0 / rate, tau = std::sqrt (3.0) / (2.0 * piValue * cutOff), g = period / (period + tau), k = 0.88, gain = k * (5.0 - k);
    // The root of 3 makes an analogue section pass 1 / sqrt (1 + 3), one half, at the cut-off.
    // With these numbers g is about 0.131 and the loop gain 0.88 × 4.12 = 3.63.
    for (double hz : { 100.0, 1000.0, 2000.0, 5000.0, 10000.0 })
    {
        const auto z1 = std::exp (Complex (0.0, -2.0 * piValue * hz / rate));
        const auto pole = g / (1.0 - (1.0 - g) * z1);
        const auto p4 = pole * pole * pole * pole;
        // The closed loop: z1 in the denominator stands for the one-sample lag of the feedback.
        // Towards 0 Hz p4 tends to 1, so the level settles at 3.63 / 4.63, about -2.1 dB, and not
        // at 0 dB.
        const auto expected = 20.0 * std::log10 (std::abs (gain * p4 / (1.0 + gain * z1 * p4)));
        EXPECT_NEAR (measuredGainDb (lowPass, hz, rate), expected, 0.1) << hz << " Hz";
    }
}

TEST (XfxFlanger, WithoutFeedbackOnlyTheDrySignalIsHeard)
{
    xfx::FlangerDsp flanger;
    flanger.setParameter (0, 1.0f);
    flanger.setParameter (3, 0.0f);
    std::vector<float> input (20000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.5f * (float) std::sin (0.01 * (double) i);
    const auto out = run (flanger, input);
    // The first 5000 samples are left out as start-up. The step of 97 shares no factor with the
    // block size of 256, so the checks fall at changing places within the blocks.
    for (size_t i = 5000; i < out.size(); i += 97)
        ASSERT_NEAR (out[i], input[i], 1e-6f) << i;
}

TEST (DspFx, TweaksAreNormalisedOverEachParametersRangeAndTheTimeCanFollowTheTempo)
{
    fx::DspFx lowPass (std::make_unique<xfx::LowPassDsp>());
    EXPECT_EQ (lowPass.getName(), "LowPass");
    // Halfway through the range: 100 + 0.5 × (14000 - 100) = 7050.
    lowPass.getDsp().setParameter (1, 7050.0f);
    EXPECT_DOUBLE_EQ (lowPass.getTweak (1).getFirstValue(), 0.5) << "100..14000 Hz";
    lowPass.setTweak (1, fx_test::valueOf (1.0));
    EXPECT_EQ (lowPass.getDsp().parameterValue (1), 14000.0f);
    lowPass.setTweak (1, fx_test::valueOf (std::nan ("")));
    EXPECT_EQ (lowPass.getDsp().parameterValue (1), 14000.0f) << "NaN never reaches the plug-in";
    EXPECT_EQ (lowPass.getTweakText (1, 0), "14000.00000Hz");

    fx::DspFx delay (std::make_unique<xfx::DelayDsp>());
    delay.setHistoryLength (50);
    audio::PinLayout pins;
    // The layout receives the history length set above, so that call has to come first.
    delay.declarePins (pins);
    EXPECT_EQ (pins.historyMs, 50);
    EXPECT_GE (delay.findTweakIndex ("TimeSyncOnBeat"), 0);
    EXPECT_GE (delay.findTweakIndex ("TimeBeatDivisions"), 0);
    EXPECT_EQ (delay.getTweakInfo (delay.findTweakIndex ("Time")).auxFlag, 0);
    EXPECT_EQ (delay.getTweakInfo (0).auxFlag, 1);
}

/** Knobs turned on the message thread while the audio thread plays: every value the plug-ins
    derive from their parameters is worked out on the audio thread, so nothing is shared but the
    values themselves. ThreadSanitizer watches the two threads. */
TEST (DspFx, TweaksSetWhileTheAudioThreadPlaysAreTakenSafely)
{
    std::vector<std::unique_ptr<fx::DspFx>> effects;
    effects.push_back (std::make_unique<fx::DspFx> (std::make_unique<xfx::LowPassDsp>()));
    effects.push_back (std::make_unique<fx::DspFx> (std::make_unique<xfx::HiPassDsp>()));
    effects.push_back (std::make_unique<fx::DspFx> (std::make_unique<xfx::DelayDsp>()));
    effects.push_back (std::make_unique<fx::DspFx> (std::make_unique<xfx::FlangerDsp>()));
    for (auto& effect : effects)
    {
        // Preparation and activation finish before the audio thread exists, so they cannot overlap
        // with process().
        effect->prepare ({ 48000.0, 128 });
        effect->setBypassed (false);
        effect->setActivation (2);
    }
    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 128);
        audio::ProcessBuffer<float> view;
        // Runs until told to stop, but for at least 50 blocks, even if the stop comes early.
        for (int b = 0; ! done.load() || b < 50; ++b)
        {
            // The phase counts on from block to block, so the sine has no jump at the block edges.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 128; ++i)
                    buffer.setSample (c, i, 0.3f * (float) std::sin (0.02 * (b * 128 + i)));
            view.view (buffer);
            // The effects work in place on one buffer, each taking the output of the one before;
            // the check below sees the end of the chain.
            for (auto& effect : effects)
                effect->process (view);
            for (int i = 0; i < 128; ++i)
                if (! std::isfinite (buffer.getSample (0, i)))
                    finite.store (false);
            blocks.fetch_add (1);
        }
    });
    // The fixed seed repeats the same turns in each run; how they interleave with the audio thread
    // still varies.
    juce::Random random (3);
    for (int turn = 0; turn < 400; ++turn)
        for (auto& effect : effects)
            effect->setTweak (random.nextInt (effect->getDsp().numParameters()), fx_test::valueOf (random.nextDouble()));
    // Keep turning until the audio thread has played through some of the changes.
    while (blocks.load() < 50)
        effects[0]->setTweak (1, fx_test::valueOf (random.nextDouble()));
    done.store (true);
    // The thread uses the effects and the locals by reference, so it has to end before the results
    // are read and release() is called.
    audio.join();
    EXPECT_TRUE (finite.load());
    for (auto& effect : effects)
        effect->release();
}

} // namespace
