/*
 * Renders a session of test pads block by block and judges it mostly by the last sample of a
 * block. A playing pad adds a constant 0.25, so the level tells how many pads are heard: 0.5 is
 * two of them. Changes to solo, active columns and master volume fade or ramp, and the limiter
 * delays the result, so the tests render extra blocks before they expect an exact value. One test
 * runs the session through VirtualAudioIO instead and watches for heap use.
 */
#include "engine/audio/SessionAudioProcessor.h"
#include "engine/audio/VirtualAudioIO.h"

#include "tests/engine/FakeAudioDevice.h"
#include "tests/engine/TestPad.h"
#include "tests/support/AllocationGuard.h"
#include "ombra/AlignedAudioBuffer.h"
#include "ombra/fx/MiniFx.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Session = marlowfen_engine::SessionAudioProcessor;

/** A prepared 8 x 8 session of test pads, with all columns and pads active. The output limiter
    delays what is heard by its latency: the last sample of a block is the master's sample
    block - 1 - latency. */
struct SessionFixture : testing::Test
{
    static constexpr int block = 128, latency = fx::LimiterKernel::latency;
    Session session { 8, engine_tests::makeTestPads() };
    ombra::AlignedAudioBuffer buffer { 2, block };
    juce::MidiBuffer midi;

    SessionFixture()
    {
        session.prepareToPlay (48000, block);
        // Active counts are set as a fraction: 1.0 is the full eight columns, 0.5 is four.
        session.setSessionParameter (Session::activeColumns, 1.0f, false);
        session.setSessionParameter (Session::activePadsPerColumn, 1.0f, false);
        session.setMasterVolume (1.0f);
        // Lets the settings above take effect, so that a test starts from a settled, silent
        // session.
        render();
    }

    std::vector<float> render()
    {
        buffer.getBuffer().clear();
        session.processBlock (buffer.getBuffer(), midi);
        const auto* p = buffer.getBuffer().getReadPointer (1);
        return { p, p + block };
    }

    engine_tests::TestPad& pad (int column, int row) { return engine_tests::testPad (*session.getGroup (column), row); }
};

// A pad started a block after the clock would play that block behind the clock's grid.
TEST_F (SessionFixture, APadRequestStartsTheClockAndThePadInTheSameBlock)
{
    EXPECT_FALSE (session.getMasterClock().isRunning());
    session.setPadPlayState (2, 5, true);

    // The pad is heard at full level by the end of the first block, so its start is not put off to
    // a later one.
    EXPECT_EQ (render().back(), 0.25f);
    EXPECT_TRUE (session.getMasterClock().isRunning());
    EXPECT_TRUE (pad (2, 5).isPlaying());
    EXPECT_EQ (session.getSessionParameter (Session::bypassClock), 0.0f);
    // At 120 BPM two beats pass per second, so 128 samples at 48000 Hz are 0.0053 beats: the clock
    // has moved by exactly the block in which the pad started.
    EXPECT_NEAR (session.getMasterClock().getBeatsElapsed(), block / 48000.0 * 2.0, 1.0e-9) << "the clock's first block";

    session.setPadPlayState (2, 5, false);
    render();
    EXPECT_FALSE (pad (2, 5).isPlaying());
    EXPECT_EQ (render().back(), 0.0f);
}

TEST_F (SessionFixture, EveryPadHearsOnceThatTheClockJumped)
{
    session.setPadPlayState (2, 5, true);
    render();
    render();
    // The clock must have left zero, or the reset below would not be a jump.
    ASSERT_GT (session.getMasterClock().getPositionUnits(), 0.0);
    EXPECT_EQ (pad (0, 0).jumps, 0);

    session.getMasterClock().reset();
    render();
    // A second block after the reset would count the jump twice if it were told again. Pads that
    // are not playing, such as 0,0 and 7,7, must hear of it too.
    render();

    for (auto [column, row] : { std::pair { 0, 0 }, std::pair { 2, 5 }, std::pair { 7, 7 } })
        EXPECT_EQ (pad (column, row).jumps, 1) << column << "," << row;
}

TEST_F (SessionFixture, HostilePadRequestsAreIgnored)
{
    session.setPadPlayState (99, 0, true);
    session.setPadPlayState (0, -3, true);
    session.setPadPlayState (9, 0, true);   // a slot without a column
    session.setPadPlayState (-1, 2, true);  // the drumming grid, which this session has not
    render();
    render();
    EXPECT_EQ (render().back(), 0.0f);
}

TEST_F (SessionFixture, SoloSilencesTheOtherColumnsAndReleasingItBringsThemBack)
{
    session.getMasterClock().start();
    session.setPadPlayState (2, 0, true);
    session.setPadPlayState (3, 0, true);
    render();
    EXPECT_EQ (render().back(), 0.5f);

    EXPECT_TRUE (session.setSolo (2, true));
    // Repeating the request changes nothing, and the return value says so.
    EXPECT_FALSE (session.setSolo (2, true));
    EXPECT_TRUE (session.isColumnSoloed (2));
    EXPECT_FALSE (session.isColumnSoloed (3));
    render();   // column 3 plays one more block
    const auto fade = render();
    // Column 3 fades as 1 - i / block, and the last sample heard is the master's i = block - 1 -
    // latency. With a latency of 64 that is i = 63, so 65/128 of its 0.25 is left and the sum is
    // 0.377.
    EXPECT_NEAR (fade.back(), 0.25f + 0.25f * (latency + 1) / block, 1e-6f);
    EXPECT_EQ (render().back(), 0.25f);

    EXPECT_TRUE (session.setSolo (2, false));
    render();
    EXPECT_EQ (render().back(), 0.5f);
}

TEST_F (SessionFixture, FewerActiveColumnsAreNotRenderedOnceFadedOut)
{
    session.getMasterClock().start();
    // Two pads lie within the first four columns and two beyond them, so halving the active
    // columns takes the level from 1.0 to 0.5.
    for (int c : { 0, 1, 4, 5 })
        session.setPadPlayState (c, 0, true);
    render();
    EXPECT_EQ (render().back(), 1.0f);

    session.setSessionParameter (Session::activeColumns, 0.5f, false);
    render();
    render();
    EXPECT_EQ (render().back(), 0.5f);
}

TEST_F (SessionFixture, MasterGainAndVolumeRampOverOneBlock)
{
    session.getMasterClock().start();
    session.setPadPlayState (0, 0, true);
    session.setMasterVolume (0.7f);
    render();
    EXPECT_FLOAT_EQ (render().back(), 0.25f * 0.7f);

    session.setMasterVolume (1.0f);
    const auto ramp = render();
    // Because of the limiter's delay the block opens with sound from the block before, still at
    // the old volume.
    EXPECT_FLOAT_EQ (ramp.front(), 0.25f * 0.7f);
    // The ramp has reached sample 63 of 128 when the last heard sample was made: 0.7 + 0.3 x
    // 63/128 = 0.848, times 0.25 is 0.212.
    EXPECT_NEAR (ramp.back(), 0.25f * (0.7f + 0.3f * (block - 1 - latency) / block), 1e-6f);
    EXPECT_EQ (render().back(), 0.25f);

    session.setMasterMuted (true);
    render();
    EXPECT_EQ (render().back(), 0.0f);
}

TEST_F (SessionFixture, MasterGainInDecibels)
{
    session.setMasterGainDb (20);
    EXPECT_EQ (session.getSessionParameter (Session::gain), 1.0f);
    session.setMasterGainDb (-20);
    // -20 dB is held to the lowest gain, -12 dB, stored as 0.5 x 10^-0.6 = 0.1256. Not a number
    // then leaves that gain in place.
    EXPECT_NEAR (session.getSessionParameter (Session::gain), 0.1256, 1e-4);
    session.setMasterGainDb (std::nan (""));
    EXPECT_NEAR (session.getMasterGainDb(), -12.0, 1e-4);
}

TEST_F (SessionFixture, RollLengthsMapToTheirIndex)
{
    session.setRoll (0, 0.5);
    EXPECT_EQ (session.getSessionParameter (Session::roll), 1.0f);
    EXPECT_FLOAT_EQ (session.getSessionParameter (Session::rollValue), 0.4f);
    // The first argument counts columns from one, with 0 for the session itself, so 3 is looked up
    // as getGroup (2). A length of 0 switches the roll off.
    session.setRoll (3, 0.0);
    EXPECT_EQ (session.getGroup (2)->getGroupParameter (marlowfen_engine::GroupAudioProcessor::roll), 0.0f);
    EXPECT_EQ (Session::rollValueFromLength (5.0), 1.0f);
    EXPECT_EQ (Session::rollValueFromLength (std::nan ("")), 0.0f);
}

TEST_F (SessionFixture, TheTargetTempoStaysADouble)
{
    session.setTempo (120.0);
    // Compared exactly: going through a float fraction of the highest tempo could lose the last
    // digits.
    EXPECT_EQ (session.getTargetBpm(), 120.0);
    session.setTempo (std::nan (""));
    EXPECT_EQ (session.getTargetBpm(), 120.0);
}

TEST_F (SessionFixture, MetersShowInputAndOutput)
{
    session.getMasterClock().start();
    session.setPadPlayState (0, 0, true);
    for (int i = 0; i < 4; ++i)
        render();
    // Index -1 asks for the master's meter; the others are numbered by channel.
    EXPECT_NEAR (session.getOutputMeter (-1), ombra::VuMeterAudioProcessor::toMeterScale (0.25), 0.01);
    EXPECT_EQ (session.getInputMeter (0), 0.0);
    EXPECT_NEAR (session.getGroup (0)->getMeterLevel(), ombra::VuMeterAudioProcessor::toMeterScale (0.25), 0.01);
    EXPECT_EQ (session.getGroup (1)->getMeterLevel(), 0.0);
}

TEST (SessionAudioProcessor, TenSecondsOfAFullGridNeverTouchTheHeap)
{
    // 64 pads at 0.01 add up to 0.64 at most, below full scale.
    Session session (8, engine_tests::makeTestPads (0.01f, true));
    session.setSessionParameter (Session::activeColumns, 1.0f, false);
    session.setSessionParameter (Session::activePadsPerColumn, 1.0f, false);
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            session.setPadPlayState (c, r, true);

    engine_tests::FakeAudioDevice device (48000, 256);
    marlowfen_engine::VirtualAudioIO io (2, 2);
    io.setProcessor (&session);
    // The session is prepared through the device start here, not by a direct prepareToPlay call as
    // in the fixture.
    io.audioDeviceAboutToStart (&device);

    std::vector<float> left (256), right (256);
    float* outputs[] = { left.data(), right.data() };
    test_support::AllocationGuard::resetViolations();
    int meanderingBlock = 0;
    for (int samples = 0; samples < 10 * 48000; samples += 256)
    {
        // Lasts until the end of the loop body, so the changes made below are held to the same
        // no-heap rule as the audio block.
        test_support::AllocationGuard::ScopedRealTimeSection realTime;
        io.audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, 256, {});
        // The message thread changes things meanwhile, as users do.
        if (++meanderingBlock % 50 == 0)
        {
            // The multiples of 50 pick columns 2, 4, 6 and 0 in turn. Solo is switched on at each
            // hundredth block and requested off at the fiftieth between, so the fades run again
            // and again.
            session.setSolo (meanderingBlock % 8, meanderingBlock % 100 == 0);
            session.getGroup (meanderingBlock % 8)->setMuteFlag (meanderingBlock % 150 == 0);
            session.getGroup (3)->setEqBand (meanderingBlock % 3, (float) (meanderingBlock % 7) / 7.0f);
        }
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    // Shows that sound was really rendered; a silent run would say little about heap use.
    EXPECT_NE (left[100], 0.0f);
    io.audioDeviceStopped();
}

} // namespace

namespace
{

TEST_F (SessionFixture, OwnsTheMiniEffectsFactoryWhoseHostsOfferEveryBuiltInEffect)
{
    // The host works with the session's factory by pointer. It is a local of the test and so is
    // gone before the fixture destroys the session.
    ombra::MiniFx host (&session.getMiniFxFactory(), true);
    std::vector<ombra::MiniFx::EffectName> names;
    host.getEffectList (names);
    ASSERT_EQ (names.size(), 15u);
    EXPECT_EQ (host.getNumEffects(), 15);
    EXPECT_NE (host.selectEffect (2), nullptr);
}

} // namespace
