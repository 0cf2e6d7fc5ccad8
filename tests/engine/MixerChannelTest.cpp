/*
 * Drives one mixer column over a group of test pads and checks both directions: values set on the
 * channel must reach the group's parameters, and changes in the group must come back to listeners.
 * Reports travel two ways. Mute and solo set through the channel are told inside the call, while
 * volume and the effective mute arrive through the message loop, so the tests for those run the
 * loop before they look. A small session struct holds the solo state that the channel asks for.
 */
#include "engine/audio/MixerChannel.h"

#include "control/ControlAction.h"
#include "control/ControlCommand.h"
#include "control/Modifiers.h"
#include "tests/engine/TestPad.h"
#include "tests/support/MessageLoop.h"
#include "ombra/AlignedAudioBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{

using Group = marlowfen_engine::GroupAudioProcessor;

// Keeps one soloed column at a time, -1 for none, and returns whether the state changed. Releasing
// a column that is not the soloed one does nothing: with 3 soloed, setColumnSolo (5, false) leaves
// 3 and returns false.
struct SoloSession : marlowfen_engine::MixerChannel::Session
{
    int soloed = -1;
    bool setColumnSolo (int column, bool solo) override
    {
        const auto before = soloed;
        soloed = solo ? column : (soloed == column ? -1 : soloed);
        return before != soloed;
    }
    bool isColumnSolo (int column) override { return soloed == column; }
};

struct ColumnListener : marlowfen_engine::MixerChannel::Listener
{
    std::vector<double> volumes;
    std::vector<bool> mutes, outputMutes, solos;
    // Stays set after one call off the message thread, however many calls on it follow.
    bool offMessageThread = false;
    void note() { offMessageThread |= ! juce::MessageManager::getInstance()->isThisTheMessageThread(); }
    void volumeChanged (marlowfen_engine::MixerChannel*, double v) override { volumes.push_back (v); note(); }
    void soloChanged (marlowfen_engine::MixerChannel*, bool s) override { solos.push_back (s); note(); }
    void muteChanged (marlowfen_engine::MixerChannel*, bool m) override { mutes.push_back (m); note(); }
    void outputMuteChanged (marlowfen_engine::MixerChannel*, bool m) override { outputMutes.push_back (m); note(); }
};

struct ChannelFixture : testing::Test
{
    static constexpr int block = 64;
    SoloSession session;
    Group group { "Col4", 3, 8, 8, engine_tests::makeTestPads() };
    marlowfen_engine::MixerChannel channel { 3, &session };
    ColumnListener listener;
    ombra::AlignedAudioBuffer master { 2, block };
    juce::MidiBuffer midi;

    ChannelFixture()
    {
        group.prepareToPlay (48000, block);
        channel.attachGroupProcessor (group);
        channel.addListener (&listener);
    }
    // The listener is declared after the channel and so destroyed before it; taking it off here
    // keeps the channel from holding a pointer to a dead object.
    ~ChannelFixture() override { channel.removeListener (&listener); }

    void render()
    {
        master.getBuffer().clear();
        group.processBlock (master.getBuffer(), midi);
    }
};

TEST_F (ChannelFixture, ColourFallsBackToTheColumnDefault)
{
    EXPECT_EQ (channel.getColorId(), 2);
    // -1 means no colour of its own, so the column's default shows again.
    channel.setColorId (-1);
    EXPECT_EQ (channel.getColorId(), 2);
    channel.setColorId (11);
    EXPECT_EQ (channel.getColorId(), 11);
    EXPECT_EQ (marlowfen_engine::MixerChannel::getDefaultColorId (9), 7);
    EXPECT_EQ (marlowfen_engine::MixerChannel::getDefaultColorId (12), 0);
    EXPECT_EQ (marlowfen_engine::MixerChannel::getDefaultColorId (-1), 0);
}

TEST_F (ChannelFixture, GainMapsItsWholeDecibelRange)
{
    struct Case { double set, parameter, read; };
    // The stored parameter is 0.5 x 10^(dB / 20), so 0 dB sits at 0.5 and the top value 1.0 is a
    // gain of two, or 6.02 dB. A request for 20 dB is held to that top; -12 dB gives 0.5 x 0.251 =
    // 0.126.
    for (const auto& c : { Case { 20.0, 1.0, 20.0 * std::log10 (2.0) }, Case { -12.0, 0.5 * std::pow (10.0, -0.6), -12.0 },
                           Case { 6.0, 0.5 * std::pow (10.0, 0.3), 6.0 }, Case { -6.0, 0.5 * std::pow (10.0, -0.3), -6.0 } })
    {
        channel.setGain (c.set);
        EXPECT_NEAR (group.getGroupParameter (Group::gain), c.parameter, 1e-6) << c.set;
        EXPECT_NEAR (channel.getGain(), c.read, 1e-5) << c.set;
    }
}

TEST_F (ChannelFixture, TheGainCommandsNormalFormSpansTheWholeDecibelRange)
{
    struct Case { double normal, decibels; };
    // The normal form is linear in decibels, 24 x normal - 12: 0.25 gives -6 and 0.5 gives 0. 1.0
    // would be 12 dB but is held at 6.02 dB.
    for (const auto& c : { Case { 0.0, -12.0 }, Case { 0.25, -6.0 }, Case { 0.5, 0.0 }, Case { 1.0, 20.0 * std::log10 (2.0) } })
    {
        const control::ControlAddress address (control::FamilyIndex (2), control::DeviceIndex (4),
                                               control::ControlIndex (marlowfen_engine::MixerChannel::columnGain));
        const control::ControlAction action (control::ControlAction::setNormalType, control::ControlValue::normal (c.normal));
        EXPECT_TRUE (channel.dispatchCommand (control::ControlCommand (address, action), control::Modifiers()));
        EXPECT_NEAR (channel.getGain(), c.decibels, 1e-5) << c.normal;
    }
    // Reads back 0.751 and not the 1.0 that was sent, since the normal form is worked out from the
    // gain in force: (6.02 + 12) / 24.
    EXPECT_NEAR (channel.getGainNormal(), (20.0 * std::log10 (2.0) + 12.0) / 24.0, 1e-6);
    channel.setGainNormal (std::nan (""));
    EXPECT_NEAR (channel.getGain(), 20.0 * std::log10 (2.0), 1e-5);
}

TEST_F (ChannelFixture, VolumeChangesReachListenersOnTheMessageThreadOnce)
{
    channel.setVolume (0.5);
    // Both values are set before the message loop runs, so they merge into one report that carries
    // the later one.
    channel.setVolume (0.25);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! listener.volumes.empty(); }));
    // Runs whatever is still posted, so that a second report would be in the list before it is
    // compared.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (listener.volumes, (std::vector<double> { 0.25 }));
    EXPECT_FALSE (listener.offMessageThread);
}

TEST_F (ChannelFixture, MuteIsToldAtOnceAndTheEffectiveMuteAfterTheNextBlock)
{
    engine_tests::testPad (group, 0).startPlayback (1);
    render();
    channel.setMute (true);
    EXPECT_EQ (listener.mutes, (std::vector<bool> { true }));
    EXPECT_TRUE (channel.isMute());
    EXPECT_TRUE (listener.outputMutes.empty());

    // The effective mute is settled while the group renders: setMute alone leaves outputMutes
    // empty, and this block brings the report.
    render();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! listener.outputMutes.empty(); }));
    EXPECT_EQ (listener.outputMutes, (std::vector<bool> { true }));
}

TEST_F (ChannelFixture, SoloGoesThroughTheSession)
{
    channel.setSolo (true);
    EXPECT_TRUE (channel.isSolo());
    EXPECT_EQ (listener.solos, (std::vector<bool> { true }));
    channel.setSolo (false);
    EXPECT_FALSE (channel.isSolo());
}

TEST_F (ChannelFixture, AGroupThatWasNeverAttachedIsIgnored)
{
    Group stranger ("Col9", 8, 8, 0, {});
    channel.audioProcessorParameterChanged (&stranger, Group::volume, 0.3f);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_TRUE (listener.volumes.empty());
}

TEST_F (ChannelFixture, MuteReportsFromTheAudioThreadArriveWholeAndInTheEnd)
{
    engine_tests::testPad (group, 0).startPlayback (1);
    std::atomic<bool> done { false };
    std::thread audio ([&] {
        // One block in three is muted, so the flag keeps flipping while the message thread
        // delivers reports. How many arrive is left open; what must hold is that the last one
        // matches the final state.
        for (int i = 0; i < 400; ++i)
        {
            group.setMuteFlag (i % 3 == 0);
            render();
        }
        group.setMuteFlag (true);
        render();
        done = true;
    });
    while (! done.load())
        test_support::runMessageLoopFor (1);
    audio.join();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! listener.outputMutes.empty() && listener.outputMutes.back(); }));
    EXPECT_FALSE (listener.offMessageThread);
}

TEST (MixerChannel, DestroyedWithUpdatesPendingTellsNoOne)
{
    SoloSession session;
    Group group ("Col1", 0, 8, 1, engine_tests::makeTestPads());
    ColumnListener listener;
    {
        marlowfen_engine::MixerChannel channel (0, &session);
        channel.attachGroupProcessor (group);
        channel.addListener (&listener);
        // The thread is joined without running the message loop, so the report is still pending
        // when the channel is destroyed at the end of this scope. The listener lives outside it
        // and would record a late call.
        std::thread audio ([&] { group.setParameterNotifyingHost (Group::volume, 0.4f); });
        audio.join();
    }
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_TRUE (listener.volumes.empty());
    group.setParameterNotifyingHost (Group::volume, 0.2f);   // the channel no longer listens
}

} // namespace
