#include "control/Modifiers.h"
#include "engine/media/MediaLoader.h"
#include "engine/session/PadSequenceFile.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/engine/session/EngineSessionFixture.h"
#include "tests/engine/session/StateCollector.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"

namespace session_wiring_tests
{

using marlowfen_engine::Pad;
using marlowfen_engine::PadAudioProcessor;
using marlowfen_engine::SessionAudioProcessor;
using pad_tests::beatSamples;
using pad_tests::block;
using Guard = test_support::AllocationGuard;

/** A session of real pad processors, optionally with its drumming grid, rendered offline through its
    root processor with the clock running; commands reach it through the control centre, as a skin,
    a MIDI mapping or an OSC client sends them. */
struct WiredSession : session_tests::EngineSessionFixture
{
    void SetUp() override { make (false); }

    void make (bool drumming)
    {
        auto options = makeOptions (true, drumming);
        options.makePadProcessor = [] (const juce::String& name, bool) -> marlowfen_engine::PadProcessor* {
            return new PadAudioProcessor (name, false);
        };
        makeSession (std::move (options));
        centre.setFirstCommandTarget (session.get());
        auto* root = session->getAudioProcessor();
        root->prepareToPlay (pad_tests::rate, block);
        root->setSessionParameter (SessionAudioProcessor::activeColumns, 1.0f, false);
        root->setSessionParameter (SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
        root->setMasterVolume (1.0f);
        session->setClockStopped (false);
        root->getMasterClock().start (0.0);
    }

    void TearDown() override
    {
        centre.setFirstCommandTarget (nullptr);
        session.reset();
        // The loader's threads never outlive the test: a load may still be on its way.
        marlowfen_engine::MediaLoader::deleteInstance();
        test_support::runPostedMessages();
    }

    bool send (int family, int device, int command, const juce::String& actionText)
    {
        control::ControlAction action;
        if (! action.parse (actionText))
            return false;
        const control::ControlAddress address (control::FamilyIndex ((std::uint32_t) family), control::DeviceIndex ((std::uint32_t) device),
                                               control::ControlIndex ((std::uint32_t) command));
        return centre.dispatchCommand (control::ControlCommand (address, action), control::Modifiers());
    }

    bool sendToPad (const Pad& pad, int command, const juce::String& actionText)
    {
        return send (pad.getFamilyIndex(), pad.getDeviceIndex(), command, actionText);
    }

    static PadAudioProcessor& processorOf (Pad& pad) { return *static_cast<PadAudioProcessor*> (pad.getAudioProcessor()); }

    Pad& loadClip (Pad& pad, int playMode, int beats)
    {
        processorOf (pad).setSource (pad_tests::makeRampClip ((juce::int64) beats * beatSamples), 120.0, beats);
        pad.setSourceReady (true);
        pad.setPlayModeId (playMode);
        return pad;
    }

    /** Renders blocks; returns the loudest sample. */
    float render (int blocks)
    {
        float loudest = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            session->getAudioProcessor()->processBlock (buffer, midi);
            loudest = std::max (loudest, buffer.getMagnitude (0, block));
        }
        return loudest;
    }

    int playingGridPads() const
    {
        int count = 0;
        for (int column = 0; column < session->getGridSize(); ++column)
            for (int row = 0; row < session->getGridSize(); ++row)
                count += session->getPad (column, row)->getAudioProcessor()->isPlaying() ? 1 : 0;
        return count;
    }

    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;
};

TEST_F (WiredSession, ThePreviewPadIsHeardThroughTheSessionWithoutTouchingTheGrid)
{
    auto& preview = session->getPreviewPad();
    loadClip (preview, PadAudioProcessor::loopMode, 40);
    ASSERT_TRUE (send (Pad::previewPadFamily, 1, marlowfen_engine::PreviewPad::freePlayCommand, "SetLogic(true)"));
    EXPECT_TRUE (preview.isFreePlay());

    Guard::resetViolations();
    float heard;
    {
        const Guard::ScopedRealTimeSection realTime;
        heard = render (8);
    }
    EXPECT_GT (heard, 0.01f);
    EXPECT_EQ (Guard::getViolations (Guard::heapUse), 0) << Guard::getReport();
    EXPECT_EQ (playingGridPads(), 0);

    ASSERT_TRUE (send (Pad::previewPadFamily, 1, marlowfen_engine::PreviewPad::freePlayCommand, "SetLogic(false)"));
    render (8);
    EXPECT_EQ (render (1), 0.0f);
}

TEST_F (WiredSession, StoppingTheClockFiresTheQuantisedPreviewAtOnce)
{
    auto& preview = session->getPreviewPad();
    loadClip (preview, PadAudioProcessor::loopMode, 4);
    preview.setQuantizeValue (32.0);
    render (2);   // the clock runs: a press waits for the next 32 beats
    preview.setPlay (true);
    preview.setPlay (false);
    ASSERT_TRUE (preview.isActionScheduled());

    session->setClockStopped (true);
    EXPECT_FALSE (preview.isActionScheduled());
    EXPECT_GT (render (4), 0.01f);
}

TEST_F (WiredSession, TheAutopilotSwitchedThroughItsCommandPlaysTheLoadedPads)
{
    ASSERT_TRUE (session->setLoadedGridSize (2, 2));
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 2; ++row)
            loadClip (*session->getPad (column, row), PadAudioProcessor::loopMode, 1).setQuantizeValue (1.0);

    ASSERT_TRUE (send (marlowfen_engine::Session::family, 1, marlowfen_engine::Session::autopilotCommand, "SetLogic(true)"));
    ASSERT_TRUE (session->getAutopilotEngine().isRunning());

    // The patterns step in the root's block; their requests reach the pads on the message thread.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        render (16);
        return playingGridPads() > 0;
    }, 20000));
    EXPECT_LE (playingGridPads(), session->getAutopilotEngine().getMaxPlayingPads());

    // While it runs, a column plays one pad at a time whatever the exclusive mode.
    session->setExclusiveMode (3);
    int playingColumn = -1, playingRow = -1;
    for (int column = 0; column < 2 && playingRow < 0; ++column)
        for (int row = 0; row < 2; ++row)
            if (session->getPad (column, row)->isPlaying())
                std::tie (playingColumn, playingRow) = std::pair { column, row };
    ASSERT_GE (playingRow, 0);
    EXPECT_EQ (session->getPlayingRow (playingColumn), playingRow);

    // A press is the autopilot's while it runs.
    auto& pad = *session->getPad (1, 1);
    pad.setPlay (true);
    EXPECT_EQ (pad.getRequestedPlayState(), -1);

    ASSERT_TRUE (send (marlowfen_engine::Session::family, 1, marlowfen_engine::Session::autopilotCommand, "SetLogic(false)"));
    EXPECT_FALSE (session->getAutopilotEngine().isRunning());
    EXPECT_EQ (session->getPlayingRow (playingColumn), -1);
}

TEST_F (WiredSession, TheAnimationLightsTheGridAndLeavesItAsItWas)
{
    ASSERT_TRUE (session->setLoadedGridSize (2, 2));
    session_tests::StateCollector collector;
    centre.addListener (&collector);
    session->startRandomAnimation();
    ASSERT_TRUE (session->getAnimations().isPlaying());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! session->getAnimations().isPlaying(); }, 60000));

    // The centre's thread may still be delivering the states of the show's last steps.
    auto& corner = *session->getPad (0, 0);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] {
        const auto states = collector.valuesOf (session_tests::padAddress (corner, Pad::stateCommand));
        return std::find (states.begin(), states.end(), control::ControlValue::logic (true)) != states.end();
    }));
    EXPECT_FALSE (corner.getState());
    centre.removeListener (&collector);
}

struct WiredDrumSession : WiredSession
{
    void SetUp() override { make (true); }

    marlowfen_engine::DrummingGrid& drums() { return *session->getDrummingGrid(); }
};

TEST_F (WiredDrumSession, DrummingCellsAreAddressedByColumnBeyondTheGrid)
{
    const int n = session->getGridSize();
    ASSERT_NE (session->getDrummingGrid(), nullptr);
    EXPECT_EQ (session->getPad (n + 2, 3), drums().getPad (3 + 2 * n));
    EXPECT_EQ (session->getPad (-1, 0), drums().getPad (0));
    EXPECT_EQ (session->getPad (2 * n, 0), nullptr);
    EXPECT_EQ (session->getGridPad (1, 2, 3), drums().getPad (3 + 2 * n));
    EXPECT_EQ (drums().getPad (3 + 2 * n)->getFamilyName(), "DrummingPadColumn3");
}

TEST_F (WiredDrumSession, ADrummingPadPressedThroughTheControlSpaceIsHeardInItsColumn)
{
    drums().setActiveSize (8, 8);
    auto& drum = *drums().getPad (9);
    loadClip (drum, PadAudioProcessor::oneShotRetriggerMode, 1);
    drums().setPadColumn (9, 2);
    EXPECT_EQ (session->getPadColumn (&drum), 2);
    EXPECT_EQ (render (4), 0.0f);

    ASSERT_TRUE (sendToPad (drum, Pad::stateCommand, "SetLogic(true)"));
    ASSERT_TRUE (sendToPad (drum, Pad::stateCommand, "SetLogic(false)"));
    EXPECT_GT (render (40), 0.01f);
    EXPECT_EQ (playingGridPads(), 0);

    auto* group = session->getAudioProcessor()->getDrummingGroup (2);
    ASSERT_NE (group, nullptr);
    bool inGroup = false;
    for (int i = 0; i < group->getNumPads(); ++i)
        inGroup = inGroup || group->getPad (i) == drum.getAudioProcessor();
    EXPECT_TRUE (inGroup);
}

TEST_F (WiredDrumSession, EveryLoadedColumnSoundsBesideTheDrummingGroups)
{
    // Two loaded columns, written as the session writes them: a share of all 2N columns.
    session->getAudioProcessor()->setSessionParameter (SessionAudioProcessor::activeColumns, 2.0f / 16.0f, false);
    loadClip (*session->getPad (1, 0), PadAudioProcessor::loopMode, 4).setDirectPlay (true);
    EXPECT_GT (render (40), 0.01f);
}

TEST_F (WiredDrumSession, AGridPadLoadedWithASequencePlaysTheDrummingPadsOnTheClock)
{
    drums().setActiveSize (8, 8);
    auto& drum = *drums().getPad (4);
    loadClip (drum, PadAudioProcessor::oneShotMode, 1);
    drums().setPadColumn (4, 0);

    // One hit at beat 1 of a 2-beat sequence.
    marlowfen_engine::PadSequence sequence (2.0);
    marlowfen_engine::PadSequenceEvent hit;
    hit.padIndex = 4;
    hit.timeTicks = marlowfen_engine::PadSequence::ticksPerBeat;
    sequence.events.push_back (hit);
    const auto file = folder.getChildFile ("hit.mid");
    ASSERT_TRUE (marlowfen_engine::PadSequenceFile::save (file, sequence));

    auto& carrier = *session->getPad (3, 0);
    ASSERT_NE (carrier.getSequencer(), nullptr);
    EXPECT_EQ (drum.getSequencer(), nullptr);
    carrier.loadMedia (file.getFullPathName());
    ASSERT_TRUE (carrier.getSequencer()->hasSequence());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return carrier.computePadState() != Pad::empty; }, 60000));
    EXPECT_EQ (carrier.getBeats(), 2);
    carrier.setPlayModeId (PadAudioProcessor::loopMode);
    carrier.setQuantizeValue (1.0);

    ASSERT_TRUE (sendToPad (carrier, Pad::playCommand, "SetLogic(true)"));
    // The carrier starts on the next beat; its sequence hits the drum one beat later.
    int carrierStart = -1, drumStart = -1;
    for (int b = 0; b < 3 * beatSamples / block && drumStart < 0; ++b)
    {
        render (1);
        if (carrierStart < 0 && carrier.getAudioProcessor()->isPlaying())
            carrierStart = b;
        if (drumStart < 0 && drum.getAudioProcessor()->isPlaying())
            drumStart = b;
    }
    ASSERT_GE (carrierStart, 0);
    ASSERT_GE (drumStart, 0) << "the drum was never hit";
    EXPECT_NEAR ((drumStart - carrierStart) * block, beatSamples, 2 * block);
}

TEST_F (WiredDrumSession, ANonSequenceFileDropsTheCarriedSequence)
{
    marlowfen_engine::PadSequence sequence (1.0);
    const auto file = folder.getChildFile ("empty.mid");
    ASSERT_TRUE (marlowfen_engine::PadSequenceFile::save (file, sequence));
    auto& carrier = *session->getPad (0, 0);
    carrier.loadMedia (file.getFullPathName());
    ASSERT_TRUE (carrier.getSequencer()->hasSequence());

    carrier.loadMedia (folder.getChildFile ("clip.wav").getFullPathName());
    EXPECT_FALSE (carrier.getSequencer()->hasSequence());
}

} // namespace session_wiring_tests
