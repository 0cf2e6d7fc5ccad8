#include "control/Modifiers.h"
#include "engine/pads/PadAudioProcessor.h"
#include "samples/SampleTrack.h"
#include "tests/engine/session/PackFixture.h"
#include "tests/engine/session/StateCollector.h"

#include <cmath>
#include <limits>

namespace session_tests
{

using marlowfen_engine::FocusedPad;
using marlowfen_engine::Pad;
using marlowfen_engine::PadAudioProcessor;

/** One loaded clip on pad (0, 0) of real pad processors, focused; edits arrive through the control
    centre as a skin or a controller sends them. */
struct PadRegionFixture : PackFixture
{
    void SetUp() override
    {
        auto options = packOptions();
        options.makePadProcessor = [] (const juce::String& name, bool) -> marlowfen_engine::PadProcessor* {
            return new PadAudioProcessor (name, false);
        };
        makeSession (std::move (options));
        const auto pack = library().addPack ("Regions", 2, 2);
        library().addPad (pack.grid, library().addClipTrack ("loop", 2.0), 0, 0);
        session->loadSamplePackById (pack.pack);
        ASSERT_TRUE (waitForPads());
        centre.setFirstCommandTarget (session.get());
        centre.addListener (&collector);
        session->focusCell (0, 1, 1);
        ASSERT_GT (processor().getTotalLengthMs(), 0.0);
    }

    void TearDown() override
    {
        centre.removeListener (&collector);
        centre.setFirstCommandTarget (nullptr);
    }

    Pad& pad() { return *session->getPad (0, 0); }
    PadAudioProcessor& processor() { return *static_cast<PadAudioProcessor*> (pad().getAudioProcessor()); }

    bool send (int family, int device, int command, const juce::String& actionText)
    {
        control::ControlAction action;
        if (! action.parse (actionText))
            return false;
        const control::ControlAddress address (control::FamilyIndex ((std::uint32_t) family), control::DeviceIndex ((std::uint32_t) device),
                                               control::ControlIndex ((std::uint32_t) command));
        return centre.dispatchCommand (control::ControlCommand (address, action), control::Modifiers());
    }

    bool sendToPad (int command, double value)
    {
        return send (pad().getFamilyIndex(), pad().getDeviceIndex(), command, "SetNormal(.[" + juce::String (value) + "])");
    }

    bool setRegionMode (bool on)
    {
        return send (Pad::focusedPadFamily, 1, FocusedPad::editLoopBpmCommand, on ? "SetLogic(true)" : "SetLogic(false)");
    }

    double offset (int id) { return processor().getParameterById (id); }

    bool offsetsBecome (double start, double end)
    {
        return test_support::runMessageLoopUntil ([&] {
            return std::abs (offset (PadAudioProcessor::startOffsetId) - start) < 1.0e-6
                && std::abs (offset (PadAudioProcessor::endOffsetId) - end) < 1.0e-6;
        }, 5000);
    }

    StateCollector collector;
};

TEST_F (PadRegionFixture, InRegionModeTheCommandsEditThePartialRegionOfTheTrack)
{
    ASSERT_TRUE (setRegionMode (true));
    EXPECT_TRUE (pad().isRegionMode());
    EXPECT_EQ (offset (PadAudioProcessor::editLoopModeId), 1.0f);

    ASSERT_TRUE (sendToPad (Pad::startCommand, 0.25));
    ASSERT_TRUE (sendToPad (Pad::endCommand, 0.75));
    EXPECT_DOUBLE_EQ (pad().getRegionStart(), 0.25);
    EXPECT_DOUBLE_EQ (pad().getRegionLength(), 0.5);
    EXPECT_DOUBLE_EQ (pad().getMediaTrack()->getPartialStart(), 0.25);
    EXPECT_DOUBLE_EQ (pad().getMediaTrack()->getPartialLength(), 0.5);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] {
        const auto ends = collector.valuesOf (padAddress (pad(), Pad::endCommand));
        return ! ends.empty() && ends.back() == control::ControlValue::normal (0.75);
    }, 5000));

    // The region reaches the processor once the edits rest, with the default envelope's shape.
    EXPECT_TRUE (offsetsBecome (0.25, 0.75));
    EXPECT_EQ (offset (PadAudioProcessor::decayId), 0.5f);

    // Leaving region mode, the positions are the envelope's again.
    ASSERT_TRUE (setRegionMode (false));
    EXPECT_FALSE (pad().isRegionMode());
    EXPECT_DOUBLE_EQ (pad().getStartPosition(), 0.0);
    EXPECT_DOUBLE_EQ (pad().getEndPosition(), 1.0);
    EXPECT_EQ (offset (PadAudioProcessor::editLoopModeId), 0.0f);
}

TEST_F (PadRegionFixture, ARegionTakesTheTempoAndBeatsOfItsOwnLengthNearTheClipsTempo)
{
    // The clip: two seconds, four beats at 120 BPM.
    ASSERT_TRUE (setRegionMode (true));
    struct Case { double start, end, bpm; int beats; };
    const Case cases[] = {
        { 0.0, 0.5, 120.0, 2 },
        { 0.0, 0.25, 120.0, 1 },
        { 0.25, 1.0, 160.0, 4 }, // three beats at 120 read as four at 160, as a loop is a power of two
        { 0.0, 1.0, 120.0, 4 },
        { 0.0, 0.1, 0.0, 1 },    // a fifth of a second is too short to be a loop: no tempo
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (sendToPad (Pad::startCommand, c.start));
        ASSERT_TRUE (sendToPad (Pad::endCommand, c.end));
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] {
            return std::abs (pad().getMediaBpm() - c.bpm) < 1.0e-6 && pad().getBeats() == c.beats;
        }, 5000)) << c.start << ".." << c.end << ": " << pad().getMediaBpm() << " BPM, " << pad().getBeats() << " beats";

        // The track keeps them, and the state says them.
        EXPECT_NEAR (pad().getMediaTrack()->getBpm(), c.bpm, 1.0e-6);
        EXPECT_EQ (pad().getMediaTrack()->getBeats(), c.beats);
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] {
            const auto published = collector.valuesOf (padAddress (pad(), Pad::mediaBeatsCommand));
            return ! published.empty() && published.back() == control::ControlValue::integer (c.beats);
        }, 5000));
    }
}

TEST_F (PadRegionFixture, OddRegionsAreRefusedOrHeldInRange)
{
    pad().setRegionMode (true);
    struct Case { double start, end, expectedStart, expectedLength; };
    const Case cases[] = {
        { 0.5, 0.505, 0.0, 1.0 },                                    // shorter than 1/100: refused
        { -0.1, 0.5, 0.0, 1.0 },                                     // before the clip
        { 0.2, 1.5, 0.0, 1.0 },                                      // beyond it
        { std::numeric_limits<double>::quiet_NaN(), 0.5, 0.0, 1.0 },
        { 0.1, std::numeric_limits<double>::infinity(), 0.0, 1.0 },
        { 0.2, 0.6, 0.2, 0.4 },
    };
    for (const auto& c : cases)
    {
        pad().setRegion (c.start, c.end);
        EXPECT_NEAR (pad().getRegionStart(), c.expectedStart, 1.0e-9) << c.start << ".." << c.end;
        EXPECT_NEAR (pad().getRegionLength(), c.expectedLength, 1.0e-9) << c.start << ".." << c.end;
    }

    // A start past the last hundredth keeps a hundredth of the clip.
    pad().setRegionStart (1.0);
    EXPECT_DOUBLE_EQ (pad().getRegionStart(), 0.99);
    EXPECT_NEAR (pad().getRegionLength(), 0.01, 1.0e-9);
    pad().setRegionEnd (std::numeric_limits<double>::quiet_NaN());
    EXPECT_NEAR (pad().getRegionLength(), 0.01, 1.0e-9);
}

TEST_F (PadRegionFixture, TheEnvelopeReachesTheProcessorOnceItRests)
{
    ASSERT_TRUE (sendToPad (Pad::startCommand, 0.5));
    ASSERT_TRUE (sendToPad (Pad::startCommand, 0.25));
    // Nothing reached the processor while the edits come in; the last one does after the pause.
    EXPECT_EQ (offset (PadAudioProcessor::startOffsetId), 0.0f);
    EXPECT_TRUE (offsetsBecome (0.25, 1.0));
    EXPECT_FALSE (pad().isRegionMode());
    EXPECT_DOUBLE_EQ (pad().getRegionStart(), 0.0);
}

TEST_F (PadRegionFixture, LeavingTheFocusEndsRegionModeOnThePadItShowed)
{
    ASSERT_TRUE (setRegionMode (true));
    session->focusCell (0, 2, 1);
    EXPECT_FALSE (pad().isRegionMode());
}

} // namespace session_tests
