/*
 * Renders a column of test pads in blocks of 64 samples and compares the output with values worked
 * out by hand. Both fixtures inherit the same prepared group, one with pads of constant level, the
 * other with sawtooth pads for measuring the filter. Changes of gain, mute and silence take effect
 * across blocks, so the number and order of render calls is part of what each test checks. One
 * test renders on a second thread while the main thread turns the filter knob.
 */
#include "engine/audio/GroupAudioProcessor.h"

#include "tests/engine/TestPad.h"
#include "ombra/AlignedAudioBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace
{

using Group = marlowfen_engine::GroupAudioProcessor;

/** A prepared group of test pads and a master buffer of blocks of 64 samples. */
struct PreparedGroup
{
    static constexpr int block = 64;
    Group group;
    ombra::AlignedAudioBuffer master { 2, block };
    juce::MidiBuffer midi;

    // The group is prepared with the block size of the master buffer, before any pad plays or
    // renders.
    explicit PreparedGroup (const Group::PadFactory& pads) : group ("Col1", 0, 8, 8, pads) { group.prepareToPlay (48000, block); }

    /** One block added into a silent master; returns channel 0. */
    std::vector<float> render()
    {
        master.getBuffer().clear();
        group.processBlock (master.getBuffer(), midi);
        const auto* p = master.getBuffer().getReadPointer (0);
        // Pointers do not convert to float, so the braces choose the range constructor and copy 64
        // samples. The copy outlives the next render, which clears the master.
        return { p, p + block };
    }

    void play (int row) { engine_tests::testPad (group, row).startPlayback (1); }
};

struct GroupFixture : testing::Test, PreparedGroup
{
    // These pads put out a constant 0.25 unless a test sets another level; the expected values
    // below rest on that.
    GroupFixture() : PreparedGroup (engine_tests::makeTestPads()) {}
};

TEST_F (GroupFixture, PlayingPadsAreSummedAndUnityGainLeavesThemAlone)
{
    engine_tests::testPad (group, 0).level = 0.25f;
    engine_tests::testPad (group, 3).level = 0.125f;
    play (0);
    play (3);
    const auto out = render();
    // 0.25, 0.125 and their sum are exact in binary, so an exact comparison works.
    EXPECT_EQ (out.front(), 0.375f);
    EXPECT_EQ (out.back(), 0.375f);
}

TEST_F (GroupFixture, VolumeChangeRampsOverOneBlock)
{
    play (0);
    // Lets the column play a block at full gain, so that the ramp starts from a known 1.0.
    render();
    group.setVolume (0.5f);
    const auto ramp = render();
    EXPECT_FLOAT_EQ (ramp.front(), 0.25f);
    // The gain falls by 0.5 / 64 a sample and is 0.5078 at the last one, index 63. It reaches 0.5
    // only with the next block, whose first sample is 0.125.
    EXPECT_NEAR (ramp.back(), 0.25f * (1.0f - 0.5f * (block - 1) / block), 1e-6f);
    for (size_t i = 1; i < ramp.size(); ++i)
        EXPECT_LE (ramp[i], ramp[i - 1]);
    EXPECT_FLOAT_EQ (render().front(), 0.125f);
}

TEST_F (GroupFixture, MuteFadesOutOverOneBlockAndTheMeterStillShowsTheColumn)
{
    play (0);
    render();
    group.setMuteFlag (true);
    const auto fade = render();
    EXPECT_EQ (group.getGroupParameter (Group::mute), 1.0f);
    EXPECT_FLOAT_EQ (fade.front(), 0.25f);
    // The last sample still has a gain of 1 / 64, about 0.0039 in the output; silence starts with
    // the next block.
    EXPECT_NEAR (fade.back(), 0.25f / block, 1e-6f);
    EXPECT_EQ (render().front(), 0.0f);
    // The block just rendered was silent, so the meter has to take its level ahead of the mute.
    EXPECT_GT (group.getMeterLevel(), 0.5);

    group.setMuteFlag (false);
    const auto back = render();
    EXPECT_EQ (back.front(), 0.0f);
    EXPECT_FLOAT_EQ (render().front(), 0.25f);
}

TEST_F (GroupFixture, ASoloedColumnIgnoresItsMuteFlag)
{
    play (0);
    group.setMuteFlag (true);
    group.setSoloed (true);
    render();
    // While the column is soloed its mute parameter reads 0, even though the flag was set first.
    EXPECT_EQ (group.getGroupParameter (Group::mute), 0.0f);
    EXPECT_EQ (render().back(), 0.25f);
}

TEST_F (GroupFixture, SilencedColumnPlaysOneMoreBlockFadesOutAndComesBackFromZero)
{
    play (0);
    render();
    group.makeSilent();
    // The block after makeSilent is still at full level; the fade takes the one after it, and only
    // the third is silent.
    EXPECT_EQ (render().back(), 0.25f);
    const auto fade = render();
    EXPECT_NEAR (fade.back(), 0.25f / block, 1e-6f);
    EXPECT_EQ (render().back(), 0.0f);

    group.makeAudible();
    const auto in = render();
    EXPECT_EQ (in.front(), 0.0f);
    // The ramp up ends at 63 / 64 of 0.25, about 0.246, and full level follows in the next block.
    EXPECT_GT (in.back(), 0.2f);
    EXPECT_EQ (render().front(), 0.25f);
}

TEST_F (GroupFixture, GainInDecibelsIsClampedToTwelve)
{
    struct Case { double db; float parameter; double readBack; };
    // The parameter is half the linear gain: 0 dB gives 0.5, and -12 dB gives 0.5 * 0.251, about
    // 0.126. It ends at 1, a gain of 2, so 20 dB reads back as about 6.02 dB.
    for (const auto& c : { Case { 20.0, 1.0f, 20.0 * std::log10 (2.0) }, Case { -12.0, (float) (0.5 * std::pow (10.0, -0.6)), -12.0 },
                           Case { 0.0, 0.5f, 0.0 } })
    {
        group.setGainDb (c.db);
        EXPECT_FLOAT_EQ (group.getGroupParameter (Group::gain), c.parameter) << c.db;
        EXPECT_NEAR (group.getGainDb(), c.readBack, 1e-5) << c.db;
    }
    // NaN is ignored, which leaves the 0.5 of the last case; that case has to stay last.
    group.setGainDb (std::nan (""));
    EXPECT_EQ (group.getGroupParameter (Group::gain), 0.5f);
}

TEST_F (GroupFixture, OnlyTheActivePadsAreRenderedAndAnAddedPadIsPrepared)
{
    for (int row = 0; row < 8; ++row)
    {
        engine_tests::testPad (group, row).level = 0.01f;
        play (row);
    }
    group.setActivePadCount (3);
    EXPECT_FLOAT_EQ (render().back(), 0.03f);

    auto* ninth = new engine_tests::TestPad ("ninth", 0.5f);
    group.addPad (ninth);
    // Adding the same pad again changes nothing: the count is 9, not 10. The first add also raised
    // the active count from 3, so all eight old pads sound again: 8 * 0.01 + 0.5 = 0.58.
    group.addPad (ninth);
    EXPECT_EQ (group.getActivePadCount(), 9);
    EXPECT_TRUE (ninth->prepared);
    ninth->startPlayback (1);
    EXPECT_FLOAT_EQ (render().back(), 0.58f);
}

TEST_F (GroupFixture, APadThatRecordsIsLeftOut)
{
    play (0);
    play (1);
    engine_tests::testPad (group, 0).recording = true;
    // Two pads at 0.25 would give 0.5; only the one that does not record is heard.
    EXPECT_EQ (render().back(), 0.25f);
}

TEST_F (GroupFixture, EqBandsFollowTheirControls)
{
    group.setEqBand (1, 0.0f);
    EXPECT_EQ (group.getGroupParameter (Group::eqMid), 0.0f);
    EXPECT_FLOAT_EQ (group.getEqBand (1), 0.0f);
    // Neither this call nor the NaN below may move band 0 from its initial 0.5.
    group.setEqBand (3, 0.2f);
    group.setEqBand (0, std::nanf (""));
    EXPECT_FLOAT_EQ (group.getEqBand (0), 0.5f);
}

/** The level of one frequency in the column's output, by the Goertzel recurrence over a second of
    a sawtooth pad (48 Hz: every harmonic at 1 / k) after a second to settle. */
struct FilterFixture : testing::Test, PreparedGroup
{
    FilterFixture() : PreparedGroup (engine_tests::makeTestPads (0.5f, true)) {}

    static double levelAt (const std::vector<float>& samples, double hz)
    {
        const double w = 2.0 * juce::MathConstants<double>::pi * hz / 48000.0, coefficient = 2.0 * std::cos (w);
        double s1 = 0.0, s2 = 0.0;
        for (const auto x : samples)
        {
            const double s0 = x + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        // The magnitude comes from the last two states alone, whatever the phase. Dividing by the
        // length is enough scaling, as callers only compare ratios.
        return std::sqrt (s1 * s1 + s2 * s2 - coefficient * s1 * s2) / (double) samples.size();
    }

    std::vector<float> renderSecond()
    {
        std::vector<float> out;
        // 48000 / 64 is exactly 750 blocks, so the second holds whole cycles of 96 Hz and 9600 Hz,
        // harmonics 2 and 200 of the sawtooth.
        for (int b = 0; b < 48000 / block; ++b)
        {
            const auto part = render();
            out.insert (out.end(), part.begin(), part.end());
        }
        return out;
    }

    /** The levels at 96 Hz and 9600 Hz with the knob at the value, over those of the dry middle. */
    std::pair<double, double> changeAt (float knob)
    {
        // Each second that follows a knob change is thrown away, so that only the settled sound is
        // measured. Dividing by the dry level cancels the sawtooth's own slope, where harmonic 200
        // has a hundredth of the level of harmonic 2.
        group.setGroupParameter (Group::biFilter, 0.5f, false);
        renderSecond();
        const auto dry = renderSecond();
        group.setGroupParameter (Group::biFilter, knob, false);
        renderSecond();
        const auto wet = renderSecond();
        return { levelAt (wet, 96.0) / levelAt (dry, 96.0), levelAt (wet, 9600.0) / levelAt (dry, 9600.0) };
    }
};

TEST_F (FilterFixture, TheKnobLowPassesBelowTheMiddleAndHighPassesAboveIt)
{
    play (0);

    // A new column sits at the dry middle: the pad's samples come out as they went in.
    const auto first = render();
    // Only the first block can be compared this way, as it holds the start of the sawtooth: 0.0005
    // at index 0, 0.032 at index 63.
    for (int i = 0; i < block; ++i)
        ASSERT_NEAR (first[(size_t) i], 0.5f * ((float) i / 1000.0f + 0.001f), 1e-6f) << i;

    const struct
    {
        float knob;
        // Kept means more than half the dry level, about -6 dB. At 0.502, just off the middle,
        // both frequencies must pass.
        bool lowKept, highKept;
    } cases[] = { { 0.05f, true, false }, { 0.2f, true, false }, { 0.8f, false, true }, { 0.95f, false, true }, { 0.502f, true, true } };

    for (const auto& c : cases)
    {
        const auto [low, high] = changeAt (c.knob);
        EXPECT_EQ (low > 0.5, c.lowKept) << "knob " << c.knob << ": 96 Hz at " << juce::Decibels::gainToDecibels (low) << " dB";
        EXPECT_EQ (high > 0.5, c.highKept) << "knob " << c.knob << ": 9600 Hz at " << juce::Decibels::gainToDecibels (high) << " dB";
    }
}

TEST_F (FilterFixture, AKnobTurnedWhileTheAudioThreadRendersKeepsTheSoundFinite)
{
    play (0);
    // The audio thread only sets flags; the main thread makes the assertions.
    std::atomic<bool> done { false }, broken { false };
    std::atomic<int> blocks { 0 };
    // The device's thread renders while the mixer and hand-edited packs move the knob.
    std::thread audio ([&] {
        while (! done.load())
        {
            for (const auto x : render())
                if (! std::isfinite (x))
                    broken.store (true);
            blocks.fetch_add (1);
        }
    });

    // Mixes ordinary positions with NaN, infinity and values beyond both ends of the knob.
    const float turns[] = { 0.0f, 1.0f, 0.5f, 0.25f, std::nanf (""), 0.75f, std::numeric_limits<float>::infinity(), -3.0f, 7.0f, 0.503f };
    for (int sweep = 0; sweep < 20; ++sweep)
        for (const auto knob : turns)
        {
            group.setGroupParameter (Group::biFilter, knob, false);
            const auto seen = blocks.load();
            // The block in progress may have begun before the knob moved, so a second one is
            // awaited, which began after it. A broken sample ends the wait early.
            while (blocks.load() < seen + 2 && ! broken.load())
                std::this_thread::yield();
        }

    done.store (true);
    // From here the main thread renders itself, into the same master buffer, so the audio thread
    // must have ended first.
    audio.join();
    EXPECT_FALSE (broken.load());
    // A NaN caught in a recursive filter's state would keep feeding back, so 100 more blocks at an
    // ordinary setting must all be finite.
    group.setGroupParameter (Group::biFilter, 0.2f, false);
    for (int b = 0; b < 100; ++b)
        for (const auto x : render())
            ASSERT_TRUE (std::isfinite (x)) << "the filter never recovers after block " << b;
}

} // namespace
