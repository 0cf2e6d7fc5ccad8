/*
 * Tests the forward and the reverse brake effect, first how their length parameter maps to
 * milliseconds, then the sound they make. The sound tests prepare an effect, send a rising ramp
 * through it in fixed blocks and switch it from a hook between blocks, then release it. As each
 * ramp sample's value tells its position, the collected output can be compared with the dry signal
 * sample by sample. The fixture provides the scratch memory that effects share, allocated before a
 * test builds its effects and freed after they are gone.
 */
#include "fx/fx/BrakeFx.h"
#include "fx/fx/ReverseBrakeFx.h"
#include "tests/fx/TweakValues.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace brake_fx_test
{

constexpr double rate = 48000.0;
constexpr int block = 128;

/** Runs a one-channel rising ramp through an effect block by block (the hook runs before each
    block) and returns the output; no block may touch the heap. */
std::vector<float> play (fx::Fx& effect, int blocks, const std::function<void (int)>& beforeBlock)
{
    juce::AudioBuffer<float> buffer (1, block);
    audio::ProcessBuffer<float> view;
    std::vector<float> out;
    // The count is shared by all tests, so it is cleared to keep earlier violations out of this
    // result.
    test_support::AllocationGuard::resetViolations();
    for (int b = 0; b < blocks; ++b)
    {
        // The buffer is processed in place and has to be refilled each time. Sample 5 of block 2
        // is number 261 and gets 0.000261.
        for (int i = 0; i < block; ++i)
            buffer.setSample (0, i, (float) (b * block + i) * 1.0e-6f);
        beforeBlock (b);
        view.view (buffer);
        {
            // The guarded section covers process alone: the hook before it and the growing output
            // vector after it may allocate.
            test_support::AllocationGuard::ScopedRealTimeSection realTime;
            effect.process (view);
        }
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    return out;
}

// Must stay the same float calculation as the ramp in play, because tests compare the two for
// exact equality.
float dry (int sample)
{
    return (float) sample * 1.0e-6f;
}

struct BrakeFxFixture : testing::Test
{
    BrakeFxFixture() { fx::Fx::allocateSharedScratch ({ rate, block }); }
    ~BrakeFxFixture() override { fx::Fx::freeSharedScratch(); }
};

TEST_F (BrakeFxFixture, BothBrakesMapLengthFromTenToSixThousandMillisecondsAndCanFollowTheTempo)
{
    fx::BrakeFx brake (std::make_unique<audio::BrakeUnit> (2));
    fx::ReverseBrakeFx reverse (std::make_unique<audio::ReverseBrakeUnit> (2));
    EXPECT_EQ (brake.getName(), "Brake");
    EXPECT_EQ (reverse.getName(), "ReverseBrake");
    for (fx::Fx* effect : { (fx::Fx*) &brake, (fx::Fx*) &reverse })
    {
        auto& unit = dynamic_cast<fx::ScratchBrakeFx&> (*effect).getTypedUnit();
        EXPECT_EQ (effect->getNumTweaks(), 1 + 4) << "Length and its four time tweaks";
        EXPECT_EQ (juce::String (effect->getTweakInfo (0).name), "Length");
        EXPECT_EQ (effect->getTweakInfo (0).auxFlag, 1);
        struct Case
        {
            double normalised, ms;
        };
        // The mapping is linear, 10 + 5990 x value, so 0.5 gives 10 + 2995 = 3005 ms; 7.0 and -1.0
        // are held to the ends. The last case leaves 10 ms behind, which the not-a-number check
        // below relies on.
        const Case cases[] = { { 0.0, 10.0 }, { 1.0, 6000.0 }, { 0.5, 3005.0 }, { 7.0, 6000.0 }, { -1.0, 10.0 } };
        for (const auto& c : cases)
        {
            effect->getParametersWrapper()->setParameter (0, c.normalised, true);
            EXPECT_DOUBLE_EQ (unit.getBrakeTime(), c.ms) << c.normalised;
        }
        effect->getParametersWrapper()->setParameter (0, std::nan (""), true);
        EXPECT_DOUBLE_EQ (unit.getBrakeTime(), 10.0) << "not a number changes nothing";
        effect->getParametersWrapper()->setParameter (0, 0.5, true);
        EXPECT_EQ (effect->getTweakText (0, 0), "1/16 x 1/16") << "the knob of a time parameter picks its division";
        EXPECT_EQ (effect->getTweakText (effect->findTweakIndex ("LengthSyncOnBeat"), 0), "Off");
        // Synced at 120 BPM the shortest division lies below 10 ms: it steps up into the range.
        effect->setTweak (effect->findTweakIndex ("LengthSyncOnBeat"), fx_test::valueOf (1.0));
        EXPECT_GE (unit.getBrakeTime(), 10.0);
        EXPECT_LE (unit.getBrakeTime(), 6000.0);
    }
}

TEST_F (BrakeFxFixture, SwitchingTheBrakeOnSlowsTheLiveSignalToSilenceAndSwitchingItOffReturnsTheDrySignal)
{
    fx::BrakeFx brake (std::make_unique<audio::BrakeUnit> (1));
    // With false the length is given in milliseconds, not as the 0 to 1 value used above.
    brake.getParametersWrapper()->setParameter (0, 100.0, false);
    brake.prepare ({ rate, block });
    constexpr int onBlock = 4, offBlock = 60;
    const auto out = play (brake, 64, [&] (int b) {
        if (b == onBlock)
            brake.setActivation (2);
        if (b == offBlock)
            brake.setActivation (0);
    });
    for (int i = 0; i < onBlock * block; ++i)
        ASSERT_EQ (out[(size_t) i], dry (i)) << "dry before, though the effect starts bypassed";
    // Braking starts at sample 4 x 128 = 512 and 100 ms at 48 kHz is 4800 samples; with a margin
    // of 100, silence is expected from 5412 up to the switch-off at 7680. The slowing itself is
    // not compared.
    const int standstill = onBlock * block + 4800 + 100;
    for (int i = standstill; i < offBlock * block; ++i)
        ASSERT_NEAR (out[(size_t) i], 0.0f, 1e-7f) << "a 100 ms brake stands still after 4800 samples: " << i;
    EXPECT_FALSE (brake.getTypedUnit().isBraking());
    for (int i = offBlock * block; i < (int) out.size(); ++i)
        ASSERT_EQ (out[(size_t) i], dry (i)) << "dry from the block that switched off: " << i;
    brake.release();
}

TEST_F (BrakeFxFixture, TheReverseBrakeRecordsOnlyWhileOnAndBrakesOnlyWhileNotBypassed)
{
    fx::ReverseBrakeFx reverse (std::make_unique<audio::ReverseBrakeUnit> (1));
    reverse.getParametersWrapper()->setParameter (0, 200.0, false);
    reverse.prepare ({ rate, block });
    // In samples: recording starts at 256, the brake at 5120, its release at 10240. Those 5120
    // samples are fewer than the 9600 of a 200 ms brake, so the release comes in mid-brake.
    constexpr int onBlock = 2, brakeBlock = 40, releaseBlock = 80;
    const auto out = play (reverse, 100, [&] (int b) {
        if (b == onBlock)
            reverse.setActivation (2);
        if (b == brakeBlock)
            reverse.setBypassed (false);
        if (b == releaseBlock)
            reverse.setBypassed (true);
    });
    for (int i = 0; i < brakeBlock * block; ++i)
        ASSERT_EQ (out[(size_t) i], dry (i)) << "switched on but bypassed, it only records: " << i;
    const int start = brakeBlock * block;
    const auto gain = audio::ScratchGain::gainFor (audio::ScratchGain::phono, audio::ReverseBrakeUnit::startSpeed);
    // The newest recorded sample is 5119, and 40 samples into the brake the expected read point is
    // 100 before it, at 5019. The tolerance equals 300 ramp steps, so this checks the rough place
    // and level, while the loop below settles the direction.
    EXPECT_NEAR (out[(size_t) start + 40], gain * dry (start - 1 - 100), 0.0003f) << "backwards from the newest recorded sample";
    for (int i = start + 100; i < start + 1000; i += 100)
        EXPECT_LT (out[(size_t) i + 100], out[(size_t) i]) << "falling, as the rising ramp runs backwards: " << i;
    for (int i = releaseBlock * block; i < (int) out.size(); ++i)
        ASSERT_EQ (out[(size_t) i], dry (i)) << "bypassed again, the dry signal returns at once: " << i;
    EXPECT_FALSE (reverse.getTypedUnit().isBrakeRequested());

    // Switched off (after its last block), the unit no longer runs: un-bypassing it asks for
    // nothing until the effect is switched on again.
    reverse.setActivation (0);
    // A new call starts the ramp at zero again, so dry fits from index 0. Block 0 runs switched
    // off and bypassed, blocks 1 to 4 switched off but no longer bypassed.
    const auto after = play (reverse, 5, [&] (int b) {
        if (b == 1)
            reverse.setBypassed (false);
    });
    for (int i = 0; i < (int) after.size(); ++i)
        ASSERT_EQ (after[(size_t) i], dry (i)) << i;
    EXPECT_FALSE (reverse.getTypedUnit().isBraking());
    reverse.release();
}

} // namespace brake_fx_test
