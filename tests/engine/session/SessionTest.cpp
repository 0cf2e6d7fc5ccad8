#include "tests/engine/session/EngineSessionFixture.h"

#include "samples/DBInfo.h"
#include "control/Modifiers.h"
#include "tests/support/MessageLoop.h"

#include <thread>

namespace session_tests
{

using marlowfen_engine::Session;

TEST_F (EngineSessionFixture, GridSizeFollowsTheProduct)
{
    struct Case { bool video, drumming; int n, drumSize; };

    for (auto c : { Case { true, false, 8, 0 }, Case { false, false, 10, 0 }, Case { true, true, 8, 8 } })
    {
        auto& s = makeSession (makeOptions (c.video, c.drumming));
        EXPECT_EQ (s.getGridSize(), c.n);
        EXPECT_EQ (s.getNumMixerChannels(), c.n);
        EXPECT_EQ (s.getAudioProcessor()->getNumGroups(), c.n);
        EXPECT_EQ (Session::getMaxColumnCount(), c.n);
        EXPECT_EQ (Session::getMaxRowCount(), c.n);
        EXPECT_EQ (Session::getDrummingGridSize(), c.drumSize);
        EXPECT_EQ (Session::getInstance(), &s);
        EXPECT_EQ (s.getMixerChannel (c.n), nullptr);
        EXPECT_EQ (s.getMixerChannel (-1), nullptr);
        EXPECT_EQ (s.getAudioLevel (c.n + 1), 0.0);
    }

    session.reset();
    EXPECT_EQ (Session::getInstance(), nullptr);
}

TEST_F (EngineSessionFixture, NothingIsLoadedAtFirst)
{
    auto& s = makeSession();
    EXPECT_FALSE (s.isDatabaseLocked());
    EXPECT_EQ (s.getColumnCount(), 0);
    EXPECT_EQ (s.getRowCount(), 0);
    EXPECT_EQ (s.getLoadedGridSize(), 0);
    EXPECT_EQ (s.getStartupPackId(), -1);
}

// A stored session's grid can be hand-edited or come from a product with a larger grid.
TEST_F (EngineSessionFixture, StoredGridSizesAreCheckedAgainstTheGrid)
{
    struct Listener : marlowfen_engine::SessionListener
    {
        void padChanged (marlowfen_engine::Pad*, int, int) override {}
        void gridSizeChanged (int columns, int rows) override { sizes.push_back ({ columns, rows }); }
        std::vector<std::pair<int, int>> sizes;
    } listener;

    auto& s = makeSession();
    s.addSessionListener (&listener);
    s.addSessionListener (&listener);

    struct Case { int columns, rows; bool accepted; };

    for (auto c : { Case { 8, 8, true }, Case { 1, 1, true }, Case { 9, 8, false }, Case { 8, 10, false },
                    Case { 0, 4, false }, Case { 4, 0, false }, Case { -1, 4, false }, Case { 4, 65536, false } })
    {
        s.clearLoadedGridSize();
        EXPECT_EQ (s.setLoadedGridSize (c.columns, c.rows), c.accepted) << c.columns << "x" << c.rows;
        EXPECT_EQ (s.getColumnCount(), c.accepted ? c.columns : 0);
        EXPECT_EQ (s.getLoadedGridSize(), c.accepted ? c.columns * 65536 + c.rows : 0);
    }

    EXPECT_EQ (listener.sizes, (std::vector<std::pair<int, int>> { { 8, 8 }, { 1, 1 } }));
    s.removeSessionListener (&listener);
}

TEST_F (EngineSessionFixture, ShiftHeldAtStartOpensNoPack)
{
    {
        auto* library = samples::Collection::getInstance();
        ASSERT_EQ (library->open(), samples::Collection::OpenResult::ready);
        samples::DBInfo info (library->getDatabase()->getItem (samples::DBInfo::tableName, 1));
        info.setLastLoadedPackId (7, false);
        ASSERT_TRUE (info.save());
    }

    EXPECT_EQ (makeSession().getStartupPackId(), 7);

    auto options = makeOptions();
    options.isShiftHeld = [] { return true; };
    EXPECT_EQ (makeSession (std::move (options)).getStartupPackId(), -1);
}

TEST_F (EngineSessionFixture, MissingFilesAreListedOnceAndShownTogether)
{
    std::vector<juce::String> shown;
    auto options = makeOptions();
    options.showMissingFiles = [&] (const juce::String& title, const juce::String& list)
    {
        EXPECT_EQ (title, "Missing files:");
        shown.push_back (list);
    };
    auto& s = makeSession (std::move (options));

    s.addMissingFile ("kick.wav");
    s.addMissingFile ("kick.wav");
    s.addMissingFile ("Kick.wav");
    EXPECT_EQ (s.getMissingFiles().size(), 2);

    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (shown, (std::vector<juce::String> { "kick.wav\nKick.wav" }));
    EXPECT_TRUE (s.getMissingFiles().isEmpty());

    // A list longer than the alert can hold is cut.
    for (int i = 0; i < 300; ++i)
        s.addMissingFile ("missing-file-" + juce::String (i) + ".wav");

    ASSERT_TRUE (test_support::runPostedMessages());
    ASSERT_EQ (shown.size(), 2u);
    EXPECT_EQ (shown.back().length(), Session::maxMissingFilesText);
}

TEST_F (EngineSessionFixture, ClockStartWaitsWhileDeferred)
{
    auto& s = makeSession();
    auto& controller = *s.getBeatDeviceController();
    s.setClockStopped (true);
    ASSERT_FALSE (controller.isStarted());
    ASSERT_TRUE (s.isClockStopped());

    s.setClockStartDeferred (true);
    s.startClockForPad();
    EXPECT_TRUE (s.isMasterClockStopped());

    s.setClockStartDeferred (false);
    EXPECT_FALSE (s.isMasterClockStopped());

    s.setClockStopped (true);
    s.startClockForPad();
    EXPECT_FALSE (s.isMasterClockStopped());
}

TEST_F (EngineSessionFixture, RecordModeIsSharedAcrossThreads)
{
    auto& s = makeSession();
    EXPECT_EQ (s.getRecordMode(), 2);
    std::thread reader ([&s] { for (int i = 0; i < 1000; ++i) (void) s.getRecordMode(); });
    for (int i = 0; i < 1000; ++i)
        s.setRecordMode (i % 3);
    reader.join();
}

TEST_F (EngineSessionFixture, ColumnCommandsReachTheirMixerChannelThroughTheSession)
{
    auto& s = makeSession();
    centre.setFirstCommandTarget (&s);

    control::ControlCommand command;
    ASSERT_TRUE (command.parse ("@ctl[0x2][0x3][][0x6] .= SetLogic(true)")) << "column 3 mute";
    EXPECT_TRUE (centre.dispatchCommand (command, control::Modifiers()));
    EXPECT_TRUE (s.getMixerChannel (2)->isMute());
    EXPECT_FALSE (s.getMixerChannel (1)->isMute());

    ASSERT_TRUE (command.parse ("@ctl[0x2][*][][0x6] .= SetLogic(true)"));
    EXPECT_TRUE (centre.dispatchCommand (command, control::Modifiers()));

    for (int column = 0; column < s.getNumMixerChannels(); ++column)
        EXPECT_TRUE (s.getMixerChannel (column)->isMute()) << column;

    centre.setFirstCommandTarget (nullptr);
}

TEST_F (EngineSessionFixture, LinkPeersSwitchAudioInputTempoAnalysisOff)
{
    auto& s = makeSession();
    s.getBeatDeviceController()->setAudioInputBpmAnalysis (true);

    std::thread network ([&s] { s.postLinkPeerCount (2); });
    network.join();

    // The session's own Link may report its count (none) just after: the switch, not the count, stays.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&s] { return ! s.getBeatDeviceController()->isAudioInputBpmAnalysis(); }, 20000));
}

TEST_F (EngineSessionFixture, AnalysedAndLinkTempiReachTheMasterClock)
{
    auto& s = makeSession();
    auto& processor = *s.getAudioProcessor();
    auto& controller = *s.getBeatDeviceController();

    controller.setAudioInputBpmAnalysis (true);
    EXPECT_TRUE (processor.isAudioInputBpmAnalysisActive());

    processor.liveBpmDetected (128.0);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return processor.getMasterClock().getBpm() == 128.0; }, 20000));
    EXPECT_EQ (controller.getBpm(), 128.0);

    // Link without peers: its tempo comes on Link's own thread.
    std::thread link ([&processor] { processor.linkTempoChanged (96.5); });
    link.join();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return processor.getMasterClock().getBpm() == 96.5; }, 20000));

    controller.setAudioInputBpmAnalysis (false);
    EXPECT_FALSE (processor.isAudioInputBpmAnalysisActive());
}

} // namespace session_tests
