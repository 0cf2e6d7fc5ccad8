#include "engine/audio/GroupAudioProcessor.h"

#include "tests/engine/TestPad.h"
#include "ombra/AlignedAudioBuffer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Group = marlowfen_engine::GroupAudioProcessor;

/** A prepared group and a master buffer of blocks of 64 samples. */
struct GroupFixture : testing::Test
{
    static constexpr int block = 64;
    Group group { "Col1", 0, 8, 8, engine_tests::makeTestPads() };
    ombra::AlignedAudioBuffer master { 2, block };
    juce::MidiBuffer midi;

    GroupFixture() { group.prepareToPlay (48000, block); }

    /** One block added into a silent master; returns channel 0. */
    std::vector<float> render()
    {
        master.getBuffer().clear();
        group.processBlock (master.getBuffer(), midi);
        const auto* p = master.getBuffer().getReadPointer (0);
        return { p, p + block };
    }

    void play (int row) { engine_tests::testPad (group, row).startPlayback (1); }
};

TEST_F (GroupFixture, PlayingPadsAreSummedAndUnityGainLeavesThemAlone)
{
    engine_tests::testPad (group, 0).level = 0.25f;
    engine_tests::testPad (group, 3).level = 0.125f;
    play (0);
    play (3);
    const auto out = render();
    EXPECT_EQ (out.front(), 0.375f);
    EXPECT_EQ (out.back(), 0.375f);
}

TEST_F (GroupFixture, VolumeChangeRampsOverOneBlock)
{
    play (0);
    render();
    group.setVolume (0.5f);
    const auto ramp = render();
    EXPECT_FLOAT_EQ (ramp.front(), 0.25f);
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
    EXPECT_NEAR (fade.back(), 0.25f / block, 1e-6f);
    EXPECT_EQ (render().front(), 0.0f);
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
    EXPECT_EQ (group.getGroupParameter (Group::mute), 0.0f);
    EXPECT_EQ (render().back(), 0.25f);
}

TEST_F (GroupFixture, SilencedColumnPlaysOneMoreBlockFadesOutAndComesBackFromZero)
{
    play (0);
    render();
    group.makeSilent();
    EXPECT_EQ (render().back(), 0.25f);
    const auto fade = render();
    EXPECT_NEAR (fade.back(), 0.25f / block, 1e-6f);
    EXPECT_EQ (render().back(), 0.0f);

    group.makeAudible();
    const auto in = render();
    EXPECT_EQ (in.front(), 0.0f);
    EXPECT_GT (in.back(), 0.2f);
    EXPECT_EQ (render().front(), 0.25f);
}

TEST_F (GroupFixture, GainInDecibelsIsClampedToTwelve)
{
    struct Case { double db; float parameter; double readBack; };
    for (const auto& c : { Case { 20.0, 1.0f, 20.0 * std::log10 (2.0) }, Case { -12.0, (float) (0.5 * std::pow (10.0, -0.6)), -12.0 },
                           Case { 0.0, 0.5f, 0.0 } })
    {
        group.setGainDb (c.db);
        EXPECT_FLOAT_EQ (group.getGroupParameter (Group::gain), c.parameter) << c.db;
        EXPECT_NEAR (group.getGainDb(), c.readBack, 1e-5) << c.db;
    }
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
    EXPECT_EQ (render().back(), 0.25f);
}

TEST_F (GroupFixture, EqBandsFollowTheirControls)
{
    group.setEqBand (1, 0.0f);
    EXPECT_EQ (group.getGroupParameter (Group::eqMid), 0.0f);
    EXPECT_FLOAT_EQ (group.getEqBand (1), 0.0f);
    group.setEqBand (3, 0.2f);
    group.setEqBand (0, std::nanf (""));
    EXPECT_FLOAT_EQ (group.getEqBand (0), 0.5f);
}

} // namespace
