/*
 * Checks a tempo controller by calling it directly and reading back either its own answers or the
 * values a fake session has recorded. The fixture builds a new controller for each test and
 * attaches a beat device to it, whose clock the tests start, move and question by hand. No audio
 * or message thread runs here, so the clock advances and sends its notifications only where a test
 * calls for it.
 */
#include "engine/tempo/BeatDeviceController.h"

#include "control/ControlDescription.h"
#include "control/Modifiers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Starts out with a stop requested, so a start is visible as stopRequested turning false.
struct FakeSession : marlowfen_engine::BeatDeviceController::Session
{
    bool stopRequested = true, lamp = false, inputAnalysed = false;
    double lastTempo = 0.0;
    bool isMasterClockStopped() override { return stopRequested; }
    void setClockStopRequested (bool stop) override { stopRequested = stop; }
    void onTempoChanged (double bpm) override { lastTempo = bpm; }
    void setBeatLamp (bool on) override { lamp = on; }
    void setAudioInputBpmAnalysis (bool on) override { inputAnalysed = on; }
};

struct ControllerFixture : testing::Test
{
    double now = 0.0;
    FakeSession session;
    marlowfen_engine::SessionBeatDevice device;
    // Must stay below session and device: members are destroyed in reverse order, so the
    // controller goes while both still exist. The lambda reads now at each call, so a test sets
    // the time by assigning to it.
    marlowfen_engine::BeatDeviceController controller { 0, session, nullptr, [this] { return now; } };

    ControllerFixture() { controller.attachBeatDevice (device); }
    marlowfen_engine::BeatClock& clock() { return device.getBeatClock(); }
};

TEST_F (ControllerFixture, RegistersTheBeatClockCommands)
{
    ASSERT_EQ (controller.getNumControls(), 10);
    juce::StringArray identifiers;
    for (int i = 0; i < controller.getNumControls(); ++i)
    {
        control::ControlDescription description;
        ASSERT_TRUE (controller.getControlDescription (i, description));
        identifiers.add (description.identifier);
    }
    // The order counts as well as the names: BPM is fifth, and a later test fetches it by index 4.
    EXPECT_EQ (identifiers.joinIntoString (" "),
               "StartStop ToggleStartStop ResetClock Progress BPM IncBPM DecBPM Beat TapTempo AudioInputBPM");
}

TEST_F (ControllerFixture, TempoIsClampedToItsRange)
{
    struct Case { double set, expected; };
    // The cases build on each other: NaN is ignored, so the last one expects the 133.3 left by the
    // case before it.
    for (const auto& c : { Case { 10, 20 }, Case { 1500, 999 }, Case { 133.3, 133.3 }, Case { std::nan (""), 133.3 } })
    {
        controller.setBpm (c.set);
        EXPECT_EQ (controller.getBpm(), c.expected) << c.set;
    }
    controller.setBpm (999);
    controller.incrementBpm();
    EXPECT_EQ (controller.getBpm(), 999.0);
}

TEST_F (ControllerFixture, TheBpmControlRefusesWhatIsNoTempo)
{
    control::ControlDescription bpm;
    ASSERT_TRUE (controller.getControlDescription (4, bpm));
    ASSERT_EQ (bpm.identifier, "BPM");
    controller.setBpm (133.0);

    struct Case { double sent, expected; };
    // Out of range values are refused here, not clamped as in setBpm: 1000 leaves 133 instead of
    // giving 999. The refused cases come first because 133 lasts only until 20 is accepted.
    for (const auto& c : { Case { 0.5, 133 }, Case { 19.99, 133 }, Case { 1000, 133 }, Case { -1e300, 133 }, Case { std::nan (""), 133 },
                           Case { 20, 20 }, Case { 999, 999 }, Case { 87.5, 87.5 } })
    {
        const control::ControlCommand command (bpm.address, control::ControlAction (control::ControlAction::setRealType, control::ControlValue::real (c.sent)));
        controller.handleCommand (command, control::Modifiers::none());
        EXPECT_EQ (controller.getBpm(), c.expected) << c.sent;
    }
}

TEST_F (ControllerFixture, IncrementingSwitchesTheInputAnalysisOff)
{
    controller.setAudioInputBpmAnalysis (true);
    controller.setBpm (120);
    controller.incrementBpm();
    EXPECT_FALSE (controller.isAudioInputBpmAnalysis());
    // One step is 0.1 BPM, which has no exact binary form, hence the tolerance.
    EXPECT_NEAR (controller.getBpm(), 120.1, 1e-9);
}

TEST_F (ControllerFixture, TheInputAnalysisSwitchReachesTheSession)
{
    controller.setAudioInputBpmAnalysis (true);
    EXPECT_TRUE (session.inputAnalysed);
    controller.tapTempo();
    controller.incrementBpm();
    EXPECT_FALSE (session.inputAnalysed);
}

TEST_F (ControllerFixture, TappedTempoTakesItsTimesFromTheGivenClock)
{
    controller.setBpm (90);
    // Taps 500 ms apart give 60000 / 500 = 120 BPM, which differs from the 90 set before them.
    for (double t : { 1000.0, 1500.0, 2000.0, 2500.0 })
    {
        now = t;
        controller.tapTempo();
    }
    EXPECT_EQ (controller.getBpm(), 120.0);
}

// While the clock runs, the performer's tempo applies from a beat; until then the controller answers
// with it, so that a second nudge goes on from the first rather than from the tempo still playing.
TEST_F (ControllerFixture, ATempoAskedWhileTheClockRunsAppliesOnABeatAndNudgesAddUpBeforeIt)
{
    controller.setBpm (120);
    // At 120 BPM a beat lasts 500 ms, so starting at 100 ms leaves 400 ms in which the new tempo
    // has to wait.
    clock().start (100);
    controller.setBpm (90);
    controller.incrementBpm();
    controller.incrementBpm();
    EXPECT_NEAR (controller.getBpm(), 90.2, 1e-9);
    EXPECT_EQ (clock().getBpm(), 120.0);

    // At 44.1 kHz those 400 ms are 17640 samples, about 138 blocks of 128. The limit of 200 ends
    // the loop even if the tempo never changes.
    for (int i = 0; i < 200 && clock().getBpm() == 120.0; ++i)
        clock().advance (128);
    EXPECT_NEAR (clock().getBpm(), 90.2, 1e-9);
    // A block lasts 2.90 ms, and scaled by 90.2 / 120 that is about 2.18 units, so the position
    // may be less than one block past the beat.
    EXPECT_LT (std::fmod (clock().getPositionUnits(), marlowfen_engine::BeatClock::unitsPerBeat), 128 * 1000.0 / 44100.0 * 90.2 / 120.0)
        << "changed in the block a beat fell in";
}

TEST_F (ControllerFixture, ResetIsRefusedWhileAnExternalSourcePositionsTheClock)
{
    clock().start();
    clock().setPositionMs (300);
    controller.resetClock();
    EXPECT_EQ (clock().getPositionMs(), 300.0);

    clock().reset();
    // Started afresh at 250 ms and not positioned by setPositionMs, the clock accepts the
    // controller's reset and goes back to 0.
    clock().start (250);
    controller.resetClock();
    EXPECT_EQ (clock().getPositionMs(), 0.0);
}

TEST_F (ControllerFixture, StartAndStopGoThroughTheSession)
{
    controller.setStarted (true);
    EXPECT_FALSE (session.stopRequested);
    EXPECT_FALSE (controller.isStarted());   // the clock itself starts in the session's next block
    clock().start();
    EXPECT_TRUE (controller.isStarted());
    controller.toggleStarted();
    EXPECT_TRUE (session.stopRequested);
}

TEST_F (ControllerFixture, ProgressRunsOverFourOrSixteenBeats)
{
    // Eight beats of 500 ms are two full rounds of four, so progress is 0. With index 7 the round
    // is sixteen beats, and 8 / 16 gives 0.5.
    clock().start (8 * 500.0);
    EXPECT_EQ (controller.getProgressValue(), 0.0);
    controller.setProgressIndex (7);
    EXPECT_NEAR (controller.getProgressValue(), 0.5, 1e-12);
}

TEST_F (ControllerFixture, BeatAndLampFollowTheClockOnTheMessageThread)
{
    clock().start (3 * 500.0);
    // The notifications are sent by hand. The first one reports 120 BPM although no test code has
    // set a tempo.
    clock().notifyTempoIfChanged();
    clock().notifyPositionIfChanged();
    EXPECT_EQ (controller.getBeat(), 3);
    EXPECT_TRUE (session.lamp);
    EXPECT_EQ (session.lastTempo, 120.0);
}

} // namespace
