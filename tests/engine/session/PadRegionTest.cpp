#include "control/Modifiers.h"
#include "engine/pads/PadAudioProcessor.h"
#include "engine/session/Sequencer.h"
#include "samples/SampleTrack.h"
#include "services/settings/Setting.h"
#include "services/settings/SettingsManager.h"
#include "services/settings/SettingsProvider.h"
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
        adjustOptions (options);
        makeSession (std::move (options));
        const auto pack = library().addPack ("Regions", 4, 2);
        library().addPad (pack.grid, library().addClipTrack ("loop", 2.0), 0, 0);
        addMorePads (pack);
        centre.addListener (&collector);
        session->loadSamplePackById (pack.pack);
        ASSERT_TRUE (waitForPads());
        centre.setFirstCommandTarget (session.get());
        session->focusCell (0, 1, 1);
        ASSERT_GT (processor().getTotalLengthMs(), 0.0);
    }

    virtual void addMorePads (const PackLibrary::Pack&) {}
    virtual void adjustOptions (marlowfen_engine::Session::Options&) {}

    void TearDown() override
    {
        centre.removeListener (&collector);
        centre.setFirstCommandTarget (nullptr);
    }

    Pad& pad() { return *session->getPad (padColumn, 0); }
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

    /** The pad's command named as a skin names it ("DoubleBpm"), with an action's text. */
    bool sendToPad (const juce::String& identifier, const juce::String& actionText)
    {
        for (int i = 0; i < centre.getNumControls(); ++i)
        {
            control::ControlDescription d;
            if (centre.getControlDescription (i, d) && d.identifier == identifier
                && d.address == padAddress (pad(), (int) d.address.getControl()))
                return send (pad().getFamilyIndex(), pad().getDeviceIndex(), (int) d.address.getControl(), actionText);
        }
        return false;
    }

    juce::String last (int command)
    {
        const auto published = collector.valuesOf (padAddress (pad(), command));
        return published.empty() ? "nothing" : published.back().toString();
    }

    bool lastPublished (int command, const control::ControlValue& expected)
    {
        return test_support::runMessageLoopUntil ([&] {
            const auto published = collector.valuesOf (padAddress (pad(), command));
            return ! published.empty() && published.back() == expected;
        });
    }

    bool tempoBecomes (double expectedBpm, int expectedBeats)
    {
        return test_support::runMessageLoopUntil ([&] {
            return std::abs (pad().getMediaBpm() - expectedBpm) < 1.0e-6 && pad().getBeats() == expectedBeats;
        });
    }

    /** Tempo and beats reach the pad, its track and its published states. */
    void expectTempo (double expectedBpm, int expectedBeats, const juce::String& what)
    {
        EXPECT_TRUE (tempoBecomes (expectedBpm, expectedBeats))
            << what << ": " << pad().getMediaBpm() << " BPM, " << pad().getBeats() << " beats";
        EXPECT_NEAR (pad().getMediaTrack()->getBpm(), expectedBpm, 1.0e-6) << what;
        EXPECT_EQ (pad().getMediaTrack()->getBeats(), expectedBeats) << what;
        EXPECT_TRUE (lastPublished (Pad::mediaBpmCommand, control::ControlValue::real (expectedBpm))) << what << ": " << last (Pad::mediaBpmCommand);
        EXPECT_TRUE (lastPublished (Pad::mediaBeatsCommand, control::ControlValue::integer (expectedBeats))) << what << ": " << last (Pad::mediaBeatsCommand);
    }

    /** The loop, moved as the timeline's points move it (the end control of a loop with a tempo
        halves and doubles it instead). */
    bool setLoop (double start, double end)
    {
        pad().setSetting (Pad::startCommand, start);
        pad().setSetting (Pad::endCommand, end);
        return true;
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
        });
    }

    StateCollector collector;
    int padColumn = 0;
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
    }));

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
        })) << c.start << ".." << c.end << ": " << pad().getMediaBpm() << " BPM, " << pad().getBeats() << " beats";

        // The track keeps them, and the state says them.
        EXPECT_NEAR (pad().getMediaTrack()->getBpm(), c.bpm, 1.0e-6);
        EXPECT_EQ (pad().getMediaTrack()->getBeats(), c.beats);
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] {
            const auto published = collector.valuesOf (padAddress (pad(), Pad::mediaBeatsCommand));
            return ! published.empty() && published.back() == control::ControlValue::integer (c.beats);
        }));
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
    // Each value moves the start a step: a sixteenth of a beat, of which the clip holds 64.
    ASSERT_TRUE (sendToPad (Pad::startCommand, 0.5));
    ASSERT_TRUE (sendToPad (Pad::startCommand, 0.25));
    // Nothing reached the processor while the edits come in; the last one does after the pause.
    EXPECT_EQ (offset (PadAudioProcessor::startOffsetId), 0.0f);
    EXPECT_TRUE (offsetsBecome (2.0 / 64.0, 1.0));
    EXPECT_FALSE (pad().isRegionMode());
    EXPECT_DOUBLE_EQ (pad().getRegionStart(), 0.0);
}

TEST_F (PadRegionFixture, LeavingTheFocusEndsRegionModeOnThePadItShowed)
{
    ASSERT_TRUE (setRegionMode (true));
    session->focusCell (0, 2, 1);
    EXPECT_FALSE (pad().isRegionMode());
}

TEST_F (PadRegionFixture, ANewEndMeasuresTheLoopAgainNearTheClipsTempoAndAShortLoopBecomesOneBeat)
{
    // The clip: two seconds, four beats at 120 BPM; each loop is edited from the whole clip.
    struct Case { const char* what; double start, end; double bpm; int beats; double playedStart, playedEnd; };
    const Case cases[] = {
        { "half the clip", 0.0, 0.5, 120.0, 2, 0.0, 0.5 },
        { "a quarter", 0.0, 0.25, 120.0, 1, 0.0, 0.25 },
        { "three beats read as four at 160", 0.0, 0.75, 160.0, 4, 0.0, 0.75 },
        { "a fifth of a second holds no tempo: one beat", 0.0, 0.1, 120.0, 1, 0.0, 0.25 },
        { "one beat ends with the clip", 0.9, 0.95, 120.0, 1, 0.75, 1.0 },
        { "the whole clip again", 0.0, 1.0, 120.0, 4, 0.0, 1.0 },
    };

    // The focused pad shows this pad: its views are told of a loop cut to a beat.
    struct Views : marlowfen_engine::FocusedPadView
    {
        void focusedPadChanged (FocusedPad&) override { ++told; }
        int told = 0;
    } views;
    auto& focused = *session->getFocusedPad (0);
    focused.addView (&views);

    for (const auto& c : cases)
    {
        ASSERT_TRUE (sendToPad ("ResetADSR", "Trigger"));
        ASSERT_TRUE (tempoBecomes (120.0, 4)) << "reset before " << c.what;
        const int toldBefore = views.told;
        ASSERT_TRUE (setLoop (c.start, c.end));
        EXPECT_TRUE (offsetsBecome (c.playedStart, c.playedEnd)) << c.what << ": " << offset (PadAudioProcessor::startOffsetId)
                                                                 << ".." << offset (PadAudioProcessor::endOffsetId);
        expectTempo (c.bpm, c.beats, c.what);
        const bool cut = c.playedEnd != c.end;
        EXPECT_EQ (views.told > toldBefore, cut) << c.what;

        // The loop cut to a beat is the envelope's, stored and shown.
        EXPECT_NEAR (pad().getMediaTrack()->getStart(), c.playedStart, 1.0e-9) << c.what;
        EXPECT_NEAR (pad().getMediaTrack()->getEnd(), c.playedEnd, 1.0e-9) << c.what;
        EXPECT_TRUE (lastPublished (Pad::endCommand, control::ControlValue::normal (c.playedEnd))) << c.what;
    }

    focused.removeView (&views);
}

TEST_F (PadRegionFixture, DoublingAndHalvingStayWhereTheClipStillFollowsTheClock)
{
    // Each row: the command, then the tempo, the beats and whether doubling and halving are offered.
    struct Case { const char* identifier; const char* action; double bpm; int beats; bool canDouble, canHalve; };
    const Case cases[] = {
        { "DoubleBpm", "Trigger", 240.0, 8, false, true },
        { "DoubleBpm", "Trigger", 240.0, 8, false, true },      // 480 BPM: refused
        { "HalveBpm", "Trigger", 120.0, 4, true, true },
        { "HalveBpm", "Trigger", 60.0, 2, true, false },
        { "HalveBpm", "Trigger", 60.0, 2, true, false },        // 30 BPM: refused
        { "DoubleBpm", "Trigger", 120.0, 4, true, true },
        { "MediaBpm", "SetReal(150)", 150.0, 4, false, true },  // 300 BPM would no longer stretch
        { "DoubleBpm", "Trigger", 150.0, 4, false, true },
        { "MediaBpm", "SetReal(100)", 100.0, 4, true, false },  // nor would 50 BPM
        { "HalveBpm", "Trigger", 100.0, 4, true, false },
        { "MediaBeatsCount", "SetInteger(17)", 100.0, 17, false, false },
        { "DoubleBpm", "Trigger", 100.0, 17, false, false },    // 34 beats: refused
        { "MediaBeatsCount", "SetInteger(16)", 100.0, 16, true, false },
        { "DoubleBpm", "Trigger", 200.0, 32, false, true },
        { "MediaBeatsCount", "SetInteger(1)", 200.0, 1, false, false },
        { "HalveBpm", "Trigger", 200.0, 1, false, false },      // half a beat: refused
    };

    for (const auto& c : cases)
    {
        const auto what = juce::String (c.identifier) + " " + c.action;
        ASSERT_TRUE (sendToPad (c.identifier, c.action)) << what;
        expectTempo (c.bpm, c.beats, what);
        EXPECT_TRUE (lastPublished (Pad::doubleBpmEnabledCommand, control::ControlValue::logic (c.canDouble))) << what;
        EXPECT_TRUE (lastPublished (Pad::halveBpmEnabledCommand, control::ControlValue::logic (c.canHalve))) << what;
    }
}

TEST_F (PadRegionFixture, ADoubledTempoRulesTheRegionsMeasuredAfterAndMeasuresAMovedLoop)
{
    // In region mode the doubled tempo is the one later regions are measured near.
    ASSERT_TRUE (setRegionMode (true));
    ASSERT_TRUE (setLoop (0.0, 0.5));
    expectTempo (120.0, 2, "a region of half the clip");
    ASSERT_TRUE (sendToPad ("DoubleBpm", "Trigger"));
    expectTempo (240.0, 4, "the region doubled");
    ASSERT_TRUE (setLoop (0.0, 1.0));
    expectTempo (240.0, 8, "the whole clip near the doubled tempo");
    ASSERT_TRUE (sendToPad ("HalveBpm", "Trigger"));
    expectTempo (120.0, 4, "the whole clip halved");
    ASSERT_TRUE (setRegionMode (false));
    ASSERT_TRUE (waitForPads());
    expectTempo (120.0, 4, "back from region editing");

    // Outside region mode a loop doubled is the envelope's: one second at 240 BPM is four beats.
    pad().setSetting (Pad::startCommand, 0.5);
    expectTempo (120.0, 2, "the start moved to the middle");
    ASSERT_TRUE (sendToPad ("DoubleBpm", "Trigger"));
    expectTempo (240.0, 4, "one second doubled");
}

TEST_F (PadRegionFixture, CalculatingATempoEstimatesTheLoopOfAPadWithoutOne)
{
    struct Case { const char* what; double start, end; double bpm; int beats; };
    const Case cases[] = {
        { "the whole clip", 0.0, 1.0, 120.0, 4 },
        { "three quarters", 0.0, 0.75, 160.0, 4 },
        { "a second", 0.5, 1.0, 120.0, 2 },
        { "too short for a tempo, and not cut without one", 0.0, 0.1, 0.0, 1 },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (sendToPad ("DropBpm", "Trigger"));
        expectTempo (0.0, 0, c.what);
        ASSERT_TRUE (setLoop (c.start, c.end));
        ASSERT_TRUE (offsetsBecome (c.start, c.end)) << c.what;
        ASSERT_TRUE (sendToPad ("CalcBpm", "Trigger"));
        expectTempo (c.bpm, c.beats, c.what);
    }

    ASSERT_TRUE (setLoop (0.0, 1.0));
    ASSERT_TRUE (offsetsBecome (0.0, 1.0));
    ASSERT_TRUE (sendToPad ("ToggleBpm", "Trigger"));
    expectTempo (120.0, 4, "toggled on");
    ASSERT_TRUE (sendToPad ("ToggleBpm", "Trigger"));
    expectTempo (0.0, 0, "toggled off");

    // A pad with a tempo keeps it.
    ASSERT_TRUE (sendToPad ("MediaBpm", "SetReal(100)"));
    ASSERT_TRUE (sendToPad ("CalcBpm", "Trigger"));
    expectTempo (100.0, 0, "calculated with a tempo");
}

TEST_F (PadRegionFixture, TheEndControlHalvesOrDoublesALoopWithATempoAndMovesOneWithout)
{
    // The clip: two seconds, four beats at 120 BPM, a beat a quarter of it. Each row: the loop before
    // (or none to keep it), the value the end control sends, then the end and beats that follow.
    struct Case { const char* what; double start, end; double sent; double newEnd; int beats; };
    const Case cases[] = {
        { "below the end halves", 0.0, 1.0, 0.9, 0.5, 2 },
        { "far below only halves", -1, -1, 0.01, 0.25, 1 },
        { "half a beat is refused", -1, -1, 0.1, 0.25, 1 },
        { "the end itself stays", -1, -1, 0.25, 0.25, 1 },
        { "above the end doubles", -1, -1, 0.26, 0.5, 2 },
        { "doubled again to the clip's end", -1, -1, 0.6, 1.0, 4 },
        { "past the clip's end is refused", 0.25, 0.75, 0.9, 0.75, 2 },
        { "halved from the loop's start", -1, -1, 0.3, 0.5, 1 },
    };

    for (const auto& c : cases)
    {
        if (c.start >= 0.0)
            ASSERT_TRUE (setLoop (c.start, c.end)) << c.what;
        ASSERT_TRUE (sendToPad ("EndPosition", "SetNormal(.[" + juce::String (c.sent) + "])")) << c.what;
        EXPECT_DOUBLE_EQ (pad().getSetting (Pad::endCommand), c.newEnd) << c.what;
        expectTempo (120.0, c.beats, c.what);
    }

    // Without a tempo the end moves a hundredth of the clip towards the value sent.
    ASSERT_TRUE (sendToPad ("DropBpm", "Trigger"));
    ASSERT_TRUE (sendToPad ("EndPosition", "SetNormal(.[0.3])"));
    EXPECT_NEAR (pad().getSetting (Pad::endCommand), 0.49, 1.0e-12);
}

/** Besides the loop, pads of the first row hold a clip of one frame (column 1), a clip of no frames
    (column 2) and a two-second clip whose row was edited by hand (column 3); each row says 120 BPM
    and four beats, the edited one says 1e999 for its tempo, its end and its region's start. */
struct PadTempoEdgeFixture : PadRegionFixture
{
    void addMorePads (const PackLibrary::Pack& pack) override
    {
        library().addPad (pack.grid, library().addClipTrack ("blip", 0.0), 1, 0);
        library().addPad (pack.grid, library().addTrack (writeEmptyClip().getFullPathName(), 0.0), 2, 0);
        // SQLite keeps no NaN (it stores NULL), but a number typed as 1e999 is kept as infinity.
        const auto edited = library().clip ("edited", 2.0).getFullPathName();
        const auto huge = std::numeric_limits<double>::infinity();
        const auto track = database().insertOrFail (samples::SampleTrack::tableName,
                                                    { { "name", "edited" }, { "filePath", edited }, { "duration", 2.0 },
                                                      { "bpm", huge }, { "beats", 4 }, { "start", -huge }, { "end", huge },
                                                      { "partialStart", huge }, { "mediaTypeId", samples::SampleTrack::audio } });
        library().addPad (pack.grid, track, 3, 0);
    }

    juce::File writeEmptyClip()
    {
        const auto file = clipFolder.getChildFile ("nothing.wav");
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 2, 16, {}, 0));
        if (writer != nullptr)
            stream.release();
        return file;
    }

    void usePad (int column)
    {
        padColumn = column;
        session->focusCell (0, column + 1, 1);
    }
};

TEST_F (PadTempoEdgeFixture, ClipsTooShortForAnyTempoKeepTheirsAndBecomeOneBeat)
{
    for (const int column : { 1, 2 })
    {
        usePad (column);
        const bool oneFrame = column == 1;
        const auto what = juce::String (oneFrame ? "one frame" : "no frames");
        ASSERT_TRUE (tempoBecomes (120.0, 4)) << what;

        ASSERT_TRUE (sendToPad ("DoubleBpm", "Trigger"));
        expectTempo (240.0, 8, what + ", doubled");
        ASSERT_TRUE (sendToPad ("HalveBpm", "Trigger"));
        expectTempo (120.0, 4, what + ", halved");
        ASSERT_TRUE (sendToPad ("DropBpm", "Trigger"));
        expectTempo (0.0, 0, what + ", dropped");
        // A frame is one beat of no tempo; nothing has no beats.
        ASSERT_TRUE (sendToPad ("CalcBpm", "Trigger"));
        expectTempo (0.0, oneFrame ? 1 : 0, what + ", calculated");
        ASSERT_TRUE (sendToPad ("MediaBpm", "SetReal(120)"));
        expectTempo (120.0, oneFrame ? 1 : 0, what + ", given a tempo");

        // A new end: the frame's loop holds no tempo, so it becomes one beat of 120 BPM, which is
        // more than the whole clip; nothing has no loop to measure and keeps what it had.
        ASSERT_TRUE (setLoop (0.0, 0.5));
        EXPECT_DOUBLE_EQ (pad().getMediaTrack()->getEnd(), 0.5);
        if (oneFrame)
        {
            EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return pad().getMediaTrack()->getEnd() == 1.0; }, 60000));
            EXPECT_TRUE (offsetsBecome (0.0, 1.0));
        }
        expectTempo (120.0, oneFrame ? 1 : 0, what + ", end moved");
        EXPECT_EQ (pad().getSetting (Pad::startCommand), 0.0) << what;
        EXPECT_EQ (pad().getSetting (Pad::endCommand), oneFrame ? 1.0 : 0.5) << what;
    }
}

TEST_F (PadTempoEdgeFixture, AHandEditedRowBeyondAnyNumberGivesNoTempoAndTheWholeClip)
{
    usePad (3);
    ASSERT_TRUE (std::isinf (pad().getMediaTrack()->getBpm())) << "the row reads as infinity";

    EXPECT_EQ (pad().getMediaBpm(), 0.0);
    EXPECT_TRUE (lastPublished (Pad::mediaBpmCommand, control::ControlValue::real (0.0))) << last (Pad::mediaBpmCommand);
    control::ControlValue offered;
    ASSERT_TRUE (centre.getControlValue (padAddress (pad(), Pad::doubleBpmEnabledCommand), offered));
    EXPECT_EQ (offered, control::ControlValue::logic (false));
    EXPECT_EQ (pad().getSetting (Pad::startCommand), 0.0);
    EXPECT_EQ (pad().getSetting (Pad::endCommand), 1.0);
    EXPECT_EQ (pad().getRegionStart(), 0.0);
    EXPECT_EQ (pad().getRegionLength(), 1.0);

    // The tempo is calculated from the clip, and doubles.
    ASSERT_TRUE (sendToPad ("CalcBpm", "Trigger"));
    expectTempo (120.0, 4, "calculated");
    ASSERT_TRUE (sendToPad ("DoubleBpm", "Trigger"));
    expectTempo (240.0, 8, "doubled");
}


/** Besides the loop, the first row holds a two-second clip whose row keeps half of it as its loop
    but counts the whole clip's four beats (column 1), and a clip of no tempo (column 2). */
struct LoadedPadFixture : PadRegionFixture
{
    void addMorePads (const PackLibrary::Pack& pack) override
    {
        const auto half = database().insertOrFail (samples::SampleTrack::tableName,
                                                   { { "name", "half" }, { "filePath", library().clip ("half", 2.0).getFullPathName() },
                                                     { "duration", 2.0 }, { "bpm", 120.0 }, { "beats", 4 }, { "start", 0.0 },
                                                     { "end", 0.5 }, { "mediaTypeId", samples::SampleTrack::audio } });
        library().addPad (pack.grid, half, 1, 0);
        library().addPad (pack.grid, library().addClipTrack ("untimed", 2.0, 0.0, 0), 2, 0);
    }
};

TEST_F (LoadedPadFixture, ALoadedLoopCountsItsOwnBeatsAndTheSkinLearnsWhatDoublingAndHalvingOffer)
{
    // Each pad as it loaded: its tempo and beats, and whether doubling and halving are offered.
    struct Case { int column; double bpm; int beats; bool canDouble, canHalve; };
    const Case cases[] = {
        { 0, 120.0, 4, true, true },
        { 1, 120.0, 2, true, true },
        { 2, 0.0, 0, false, false },
    };

    for (const auto& c : cases)
    {
        padColumn = c.column;
        const auto what = "column " + juce::String (c.column);
        expectTempo (c.bpm, c.beats, what);
        EXPECT_TRUE (lastPublished (Pad::doubleBpmEnabledCommand, control::ControlValue::logic (c.canDouble)))
            << what << ": " << last (Pad::doubleBpmEnabledCommand);
        EXPECT_TRUE (lastPublished (Pad::halveBpmEnabledCommand, control::ControlValue::logic (c.canHalve)))
            << what << ": " << last (Pad::halveBpmEnabledCommand);
    }

    // The half loop plays as the row keeps it.
    padColumn = 1;
    EXPECT_TRUE (offsetsBecome (0.0, 0.5));
}

/** The loop of PadRegionFixture with the user's "ADSR edit snap" setting, as the shell's schema
    names it. */
struct PadEditStepFixture : PadRegionFixture
{
    struct SnapSetting : settings::SettingsProvider
    {
        int getNumSettings() const override { return 1; }
        void getSettingIds (juce::Array<int>& ids) const override { ids.add (0); }
        void describeSetting (int, settings::Setting& setting) override
        {
            setting.defineHidden ("ADSR edit snap", settings::PropertyValue (1));
        }
    };

    PadEditStepFixture() { manager.addProvider (provider); }
    // The settings outlive the session that listens to them.
    ~PadEditStepFixture() override { session.reset(); }

    void adjustOptions (marlowfen_engine::Session::Options& options) override { options.settings = &manager; }

    void setSnap (int index) { manager.setValueByKey ("ADSR edit snap", settings::PropertyValue (index)); }

    SnapSetting provider;
    settings::SettingsManager manager;
};

TEST_F (PadEditStepFixture, EachControlValueMovesTheLoopOrTheEnvelopeOneSnapStepTheWayItPoints)
{
    // The clip: two seconds, four beats at 120 BPM. Each row: the snap setting, the command, the
    // setting before (as the timeline places it; none to keep it), the value sent and the setting
    // that follows, kept in the track.
    constexpr double keep = -1.0;
    struct Case { const char* what; int snap; const char* identifier; double before, sent, after; };
    const Case cases[] = {
        { "a quarter beat of four beats", 3, "AttackControl", 0.0, 1.0, 1.0 / 16.0 },
        { "and one more", 3, "AttackControl", keep, 0.9, 2.0 / 16.0 },
        { "back, however far the value", 3, "AttackControl", keep, 0.0, 1.0 / 16.0 },
        { "the value it has moves nothing", 3, "AttackControl", keep, 1.0 / 16.0, 1.0 / 16.0 },
        { "snap off: a hundredth, from the nearest hundredth", 0, "AttackControl", keep, 1.0, 0.07 },
        { "a sixteenth beat from between two steps", 1, "ReleaseControl", 0.1, 1.0, 7.0 / 64.0 },
        { "half a beat down", 4, "DecayControl", 0.5, 0.0, 3.0 / 8.0 },
        { "an eighth beat of the start", 2, "StartPosition", 0.0, 0.5, 1.0 / 32.0 },
        { "held to the clip's end", 4, "ReleaseControl", 0.95, 1.0, 1.0 },
        { "held to the clip's start", 3, "AttackControl", 0.01, 0.0, 0.0 },
        { "the sustain is a level, taken as sent", 3, "SustainControl", 1.0, 0.3, 0.3 },
        { "a hand-edited snap beyond the list is half a beat", 9, "AttackControl", 0.0, 1.0, 1.0 / 8.0 },
        { "and one below it is off", -2, "AttackControl", 0.0, 1.0, 0.01 },
    };

    for (const auto& c : cases)
    {
        setSnap (c.snap);
        const auto command = c.identifier == juce::String ("StartPosition") ? Pad::startCommand
                             : c.identifier == juce::String ("AttackControl") ? Pad::attackCommand
                             : c.identifier == juce::String ("DecayControl")  ? Pad::decayCommand
                             : c.identifier == juce::String ("SustainControl") ? Pad::sustainCommand
                                                                               : Pad::releaseCommand;
        if (c.before != keep)
            pad().setSetting (command, c.before);

        ASSERT_TRUE (sendToPad (c.identifier, "SetNormal(.[" + juce::String (c.sent, 6) + "])")) << c.what;
        EXPECT_NEAR (pad().getSetting (command), c.after, 1.0e-12) << c.what;
        ASSERT_TRUE (pad().getMediaTrack()->savePendingChanges());
        const auto* track = pad().getMediaTrack();
        const double kept = command == Pad::startCommand ? track->getStart() : command == Pad::attackCommand ? track->getAttack()
                          : command == Pad::decayCommand ? track->getDecay() : command == Pad::sustainCommand ? track->getSustain()
                                                         : track->getRelease();
        EXPECT_NEAR (kept, c.after, 1.0e-9) << c.what;
    }
}

TEST_F (PadEditStepFixture, WithoutATempoAStepIsAHundredthAndTheFocusedPadsPropertyStepsAlike)
{
    setSnap (3);
    ASSERT_TRUE (sendToPad ("DropBpm", "Trigger"));
    ASSERT_TRUE (tempoBecomes (0.0, 0));

    ASSERT_TRUE (sendToPad ("AttackControl", "SetNormal(.[1])"));
    EXPECT_NEAR (pad().getSetting (Pad::attackCommand), 0.01, 1.0e-12);
    ASSERT_TRUE (sendToPad ("EndPosition", "SetNormal(.[0.5])"));
    EXPECT_NEAR (pad().getSetting (Pad::endCommand), 0.99, 1.0e-12);

    // The focused pad's active property (the release, selection 5) is the pad's control.
    ASSERT_TRUE (send (Pad::focusedPadFamily, 1, FocusedPad::selectEnvelopeCommand, "SetInteger(5)"));
    ASSERT_TRUE (send (Pad::focusedPadFamily, 1, FocusedPad::activeEnvelopeCommand, "SetNormal(.[1])"));
    EXPECT_NEAR (pad().getSetting (Pad::releaseCommand), 0.01, 1.0e-12);

    // With the tempo back a step is a quarter beat again, a sixteenth of the clip, from the grid.
    ASSERT_TRUE (sendToPad ("MediaBpm", "SetReal(120)"));
    ASSERT_TRUE (send (Pad::focusedPadFamily, 1, FocusedPad::activeEnvelopeCommand, "SetNormal(.[1])"));
    EXPECT_NEAR (pad().getSetting (Pad::releaseCommand), 1.0 / 16.0, 1.0e-12);

    // Not a number moves nothing, nor does the end's halving take it for a direction.
    for (const int command : { Pad::releaseCommand, Pad::endCommand })
    {
        const double before = pad().getSetting (command);
        pad().setSettingFromControl (command, std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ (pad().getSetting (command), before) << command;
    }
}

/** Besides the loop, pad (1, 0) of a session with the drumming grid holds a pattern of three beats
    that the sequencer recorded, kept in the library as a recording keeps it. */
struct SequencePadFixture : PadRegionFixture
{
    /** Hears the end of the recording. */
    struct Recorder : marlowfen_engine::Sequencer::SequenceOwner
    {
        void playPadEvent (bool, int) override {}
        void sequenceRecorded (const juce::String& path) override { recorded = path; }
        void sequenceRecordingFailed() override { failed = true; }
        juce::String recorded;
        bool failed = false;
    };

    void adjustOptions (marlowfen_engine::Session::Options& options) override { *options.features.findFlag ("Drumming") = true; }

    void addMorePads (const PackLibrary::Pack& pack) override
    {
        const auto path = recordPattern();
        ASSERT_TRUE (path.isNotEmpty());
        library().addPad (pack.grid, library().addTrack (path, 1.5, samples::SampleTrack::sequence, 120.0, 3, "pattern"), 1, 0);
    }

    /** Three beats with a hit on each, recorded block by block as the audio thread hands them on. */
    juce::String recordPattern()
    {
        Recorder recorder;
        marlowfen_engine::Sequencer sequencer (recorder);
        const auto path = clipFolder.getChildFile ("pattern.mid").getFullPathName();
        if (! sequencer.startRecording (path, 3.0, false))
            return {};

        constexpr int blocksPerBeat = 500;   // a tick a block
        // A block past the three beats ends the recording, and the next one hands it on to be written.
        for (int block = 0; block < 4 * blocksPerBeat; ++block)
        {
            if (block % blocksPerBeat == 10 && block < 3 * blocksPerBeat)
                sequencer.recordEvent (block / blocksPerBeat, true);
            sequencer.process (0.0, (double) block / blocksPerBeat);
        }

        test_support::runMessageLoopUntil ([&] { return recorder.recorded.isNotEmpty() || recorder.failed; }, 10000);
        return recorder.recorded;
    }

    void SetUp() override
    {
        PadRegionFixture::SetUp();
        padColumn = 1;
        session->focusCell (0, 2, 1);
    }
};

TEST_F (SequencePadFixture, ARecordedSequenceKeepsItsTempoAndCountsItsLoopInItsOwnBeats)
{
    // Each row, one after the other: the loop's new end (keep: as it was), then a command, and
    // what follows: tempo, beats, the tempo the processor stretches by, the loop's end as it
    // plays, whether doubling and halving are offered.
    ASSERT_TRUE (pad().getSequencer()->hasSequence());
    constexpr double keep = -1.0;
    struct Case { const char* what; double end; const char* identifier; const char* action; double bpm; int beats; double heard, playedEnd; bool canDouble, canHalve; };
    const Case cases[] = {
        { "as recorded", keep, nullptr, nullptr, 120.0, 3, 120.0, 1.0, true, true },
        // The region plays unstretched while it is edited.
        { "into region editing", keep, "EditLoopBpmMode", "SetLogic(true)", 120.0, 3, 0.0, 1.0, true, true },
        // Measured again, forced: a clip of 1.5 s would read as four beats at 160.
        { "back from region editing", keep, "EditLoopBpmMode", "SetLogic(false)", 120.0, 3, 120.0, 1.0, true, true },
        { "two thirds of it", 2.0 / 3.0, nullptr, nullptr, 120.0, 2, 120.0, 2.0 / 3.0, true, true },
        { "the whole again", 1.0, nullptr, nullptr, 120.0, 3, 120.0, 1.0, true, true },
        { "doubled", keep, "DoubleBpm", "Trigger", 240.0, 6, 240.0, 1.0, false, true },
        { "two thirds at the doubled tempo", 2.0 / 3.0, nullptr, nullptr, 240.0, 4, 240.0, 2.0 / 3.0, false, true },
        { "halved", keep, "HalveBpm", "Trigger", 120.0, 2, 120.0, 2.0 / 3.0, true, true },
        { "dropped", keep, "DropBpm", "Trigger", 0.0, 0, 0.0, 2.0 / 3.0, false, false },
        { "calculated: its own tempo again", keep, "CalcBpm", "Trigger", 120.0, 2, 120.0, 2.0 / 3.0, true, true },
        { "a sixth holds half a beat: cut to one", 1.0 / 6.0, nullptr, nullptr, 120.0, 1, 120.0, 1.0 / 3.0, true, false },
        { "the whole once more", 1.0, nullptr, nullptr, 120.0, 3, 120.0, 1.0, true, true },
        // Too slow to be stretched: the processor plays it as it is.
        { "given a tempo too slow to stretch", keep, "MediaBpm", "SetReal(40)", 40.0, 3, 0.0, 1.0, true, false },
    };

    // An attack of its own shows when the loop reached the processor, and was measured: region
    // editing plays the default envelope's (no attack), the loop the pad's.
    constexpr float attack = 0.125f;
    pad().setSetting (Pad::attackCommand, attack);
    const auto loopApplied = [&] (double playedEnd) {
        return test_support::runMessageLoopUntil ([&] {
            return offset (PadAudioProcessor::attackId) == (pad().isRegionMode() ? 0.0f : attack)
                && offset (PadAudioProcessor::startOffsetId) == 0.0 && std::abs (offset (PadAudioProcessor::endOffsetId) - playedEnd) < 1.0e-6;
        });
    };

    for (const auto& c : cases)
    {
        if (c.end != keep)
        {
            ASSERT_TRUE (setLoop (0.0, c.end)) << c.what;
        }
        const juce::String identifier (c.identifier), action (c.action);
        if (identifier == "EditLoopBpmMode")
        {
            ASSERT_TRUE (setRegionMode (action == "SetLogic(true)")) << c.what;
        }
        else if (identifier.isNotEmpty())
        {
            ASSERT_TRUE (sendToPad (identifier, action)) << c.what;
        }
        ASSERT_TRUE (waitForPads()) << c.what;
        EXPECT_TRUE (loopApplied (c.playedEnd)) << c.what << ": plays " << offset (PadAudioProcessor::startOffsetId) << ".."
                                                << offset (PadAudioProcessor::endOffsetId);

        expectTempo (c.bpm, c.beats, c.what);
        EXPECT_TRUE (lastPublished (Pad::doubleBpmEnabledCommand, control::ControlValue::logic (c.canDouble))) << c.what;
        EXPECT_TRUE (lastPublished (Pad::halveBpmEnabledCommand, control::ControlValue::logic (c.canHalve))) << c.what;
        EXPECT_NEAR (pad().getSetting (Pad::endCommand), c.playedEnd, 1.0e-6) << c.what;
        EXPECT_NEAR (offset (PadAudioProcessor::mediaBpmId) * PadAudioProcessor::maxMediaBpm, c.heard, 1.0e-3) << c.what;

        // The sequence and its silent clip stay whatever the loop does.
        EXPECT_TRUE (pad().getSequencer()->hasSequence()) << c.what;
        EXPECT_DOUBLE_EQ (processor().getTotalLengthMs(), 1500.0) << c.what;
    }
}

} // namespace session_tests
