/*
 * Exercises pads both on their own, with a null device mapper, and inside a session. The first
 * tests tie a pad's position to the family and device numbers of its command address; later ones
 * follow the state a pad derives from its fields to a collector attached to the control centre.
 * States reach that collector asynchronously, so a test waits for a count and then drains the
 * message queue before it compares the whole list.
 */
#include "tests/engine/session/EngineSessionFixture.h"
#include "tests/engine/session/StateCollector.h"

#include "control/Modifiers.h"
#include "control/StateChangeListener.h"
#include "tests/support/MessageLoop.h"

#include <mutex>
#include <thread>

namespace session_tests
{

using marlowfen_engine::Pad;

struct PadFixture : EngineSessionFixture
{
    PadFixture() { centre.addListener (&collector); }
    // The collector is a member of this struct and dies before the base class, so it has to leave
    // the centre in this destructor's body.
    ~PadFixture() override { centre.removeListener (&collector); }

    StateCollector collector;
};

TEST (PadIdentity, EveryKindOfPadHasTheAddressItsCommandsUse)
{
    // On the grid the family is 6 + column and the device row + 1, so column 3, row 5 gives 9 and
    // 6. Column -1 still follows the family rule with 5, while column -2 has 33 instead of 4.
    struct Case { int column, kind, row, family, device; const char* name; bool onGrid; };

    // N is 10 without a session.
    for (auto c : { Case { 3, Pad::gridPad, 5, 9, 6, "PadColumn4", true },
                    Case { 0, Pad::gridPad, 0, 6, 1, "PadColumn1", true },
                    Case { -2, Pad::gridPad, -2, 33, 1, "PreviewPad", false },
                    Case { -1, Pad::gridPad, -1, 5, 1, "FocusedPad", true },
                    Case { -1, Pad::drummingPad, -1, 5, 2, "FocusedPad", true } })
    {
        Pad pad (nullptr, c.column, c.kind, c.row);
        EXPECT_EQ (pad.getFamilyIndex(), c.family) << c.name;
        EXPECT_EQ (pad.getDeviceIndex(), c.device) << c.name;
        EXPECT_EQ (pad.getFamilyName(), c.name);
        EXPECT_EQ (pad.hasGridPosition(), c.onGrid) << c.name;
    }
}

// The preview pad is reached under the family the device mapper lists for it, never under the
// line family that its position alone would give.
TEST_F (PadFixture, ThePreviewPadAnswersToItsOwnFamilyOnly)
{
    auto& s = makeSession();
    Pad preview (&s.getDeviceMapper(), Pad::previewPosition, Pad::gridPad, Pad::previewPosition);
    preview.registerControls();

    control::ControlDescription description;
    EXPECT_TRUE (s.getDeviceMapper().describeControl (padAddress (preview, Pad::padStateCommand), description));
    EXPECT_EQ (description.familyName, "PreviewPad");
    // Position -2 would work out as family 6 - 2 = 4 and device -2 + 1 = -1, which is 255 as an
    // unsigned byte; nothing may be registered there.
    EXPECT_EQ (s.getDeviceMapper().findControllable (4, 255), nullptr);
    EXPECT_EQ (s.getDeviceMapper().findControllable (33, 1), &preview);
}

TEST_F (PadFixture, DrummingAndGridPositions)
{
    auto& s = makeSession (makeOptions (true, true));
    Pad drum (nullptr, 8 + 2, Pad::drummingPad, 4);
    EXPECT_EQ (drum.getFamilyIndex(), 6 + 8 + 2);
    EXPECT_EQ (drum.getFamilyName(), "DrummingPadColumn3");
    EXPECT_EQ (drum.getColumn(), 2);
    EXPECT_EQ (drum.getSessionColumn(), 10);
    EXPECT_EQ (drum.getGridIndex(), 4);

    auto* grid = s.getPad (3, 5);
    ASSERT_NE (grid, nullptr);
    EXPECT_EQ (grid->getGridIndex(), 5 + 8 * 3);
    EXPECT_EQ (grid->getAudioProcessor(), s.getAudioProcessor()->getGroup (3)->getPad (5));

    for (auto packed : { grid->getPackedPosition(), drum.getPackedPosition() })
    {
        int column = 0, row = 0;
        Pad::unpackPosition (packed, column, row);
        EXPECT_EQ (packed, (column << 16) | row);
    }

    int column = 0, row = 0;
    // Each half is read as a signed 16-bit number: 0xfffe is -2 and 0xffff is -1. The formula in
    // the loop above would not pack this pair, because or-ing in a row of -1 sets the column's
    // bits too.
    Pad::unpackPosition ((int) 0xfffeffffu, column, row);
    EXPECT_EQ (column, -2);
    EXPECT_EQ (row, -1);
}

TEST_F (PadFixture, CellsOutsideTheGridHaveNoPad)
{
    auto& s = makeSession();
    EXPECT_NE (s.getPad (7, 7), nullptr);
    EXPECT_EQ (s.getGridPad (0, 7, 7), s.getPad (7, 7));

    for (auto [column, row] : { std::pair { 8 + 2, 3 }, { -1, 0 }, { 0, 8 }, { 0, -1 }, { 16, 0 } })
        EXPECT_EQ (s.getPad (column, row), nullptr) << column << "," << row;

    EXPECT_EQ (s.getGridPad (1, 0, 0), nullptr) << "no drumming grid is built yet";
    EXPECT_EQ (s.getPadColumn (s.getPad (6, 1)), 6);
}

TEST_F (PadFixture, PadStateAndColourFollowTheFields)
{
    auto& s = makeSession();
    auto& pad = *s.getPad (2, 0);
    EXPECT_EQ (pad.getPadState(), Pad::empty);
    EXPECT_EQ (pad.getPadColorState(), 0);

    // The colour belongs to the mixer channel of the pad's column, so it is set there and read
    // back through the pad; colour 4 shows as colour state 6 while the pad is loaded.
    s.getMixerChannel (2)->setColorId (4);
    pad.setSourceReady (true);
    EXPECT_EQ (pad.getPadState(), Pad::loaded);
    EXPECT_EQ (pad.getPadColorState(), 6);
    EXPECT_EQ (pad.getColorId(), 4);

    pad.setStateIndicator (true);
    EXPECT_EQ (pad.getPadState(), Pad::quantize);
    EXPECT_EQ (pad.getPadColorState(), 1);

    // The flags pile up without being cleared, which shows their precedence: playing beats the
    // indicator, the indicator beats loaded, and a pad without its audio processor is empty
    // whatever the flags say.
    pad.setPlayingFlag (true);
    EXPECT_EQ (pad.getPadState(), Pad::playingState);
    EXPECT_EQ (pad.getPadColorState(), 1);

    pad.setAudioProcessor (nullptr);
    EXPECT_EQ (pad.getPadState(), Pad::empty);
}

TEST_F (PadFixture, StateChangesReachAControlStateListener)
{
    auto& s = makeSession();
    auto& pad = *s.getPad (1, 3);
    const auto address = padAddress (pad, Pad::padStateCommand);
    EXPECT_EQ (address.getFamily(), 7);
    EXPECT_EQ (address.getDevice(), 4);

    pad.setSourceReady (true);
    pad.updatePadState (false);
    // The state is still loaded, so this second call must not publish again; three calls give two
    // values.
    pad.updatePadState (false);
    pad.setPlayingFlag (true);
    pad.updatePadState (false);
    ASSERT_TRUE (collector.waitFor (address, 2));
    ASSERT_TRUE (test_support::runPostedMessages());

    auto values = collector.valuesOf (address);
    ASSERT_EQ (values.size(), 2u);
    EXPECT_EQ (values[0].getInteger(), Pad::loaded);
    EXPECT_EQ (values[1].getInteger(), Pad::playingState);
}

TEST_F (PadFixture, ATextIsPublishedOnlyWhenItChanges)
{
    auto& s = makeSession();
    auto& pad = *s.getPad (0, 0);
    const int mediaName = Pad::mediaNameCommand;
    const auto address = padAddress (pad, mediaName);

    // Five writes give four states: the repeated "kick" is dropped, but an empty text goes out
    // even when the last one was empty too.
    for (auto text : { "kick", "kick", "", "", "snare" })
        pad.publishString (mediaName, text);

    ASSERT_TRUE (collector.waitFor (address, 4));
    ASSERT_TRUE (test_support::runPostedMessages());

    std::vector<juce::String> texts;
    for (auto& value : collector.valuesOf (address))
        texts.push_back (value.getString() != nullptr ? *value.getString() : juce::String());

    EXPECT_EQ (texts, (std::vector<juce::String> { "kick", "", "", "snare" }));
    EXPECT_EQ (pad.getPublishedString (mediaName), "snare");
}

TEST_F (PadFixture, TheColourCommandReachesThePadsColumn)
{
    auto& s = makeSession();
    centre.setFirstCommandTarget (&s);

    control::ControlCommand command;
    // Family 8 is column 8 - 6 = 2 and device 3 is row 2. The pad in row 7 shows the new colour as
    // well, since the whole column shares its channel's.
    ASSERT_TRUE (command.parse ("@ctl[0x8][0x3][][0x2c] .= SetInteger(5)"));
    EXPECT_TRUE (centre.dispatchCommand (command, control::Modifiers()));
    EXPECT_EQ (s.getMixerChannel (2)->getColorId(), 5);
    EXPECT_EQ (s.getPad (2, 7)->getColorId(), 5);

    centre.setFirstCommandTarget (nullptr);
}

struct CountingListener : Pad::Listener
{
    void playStateChanged (Pad* pad, bool) override
    {
        ++calls;
        if (removeSelf)
            pad->removeListener (this);
    }
    void mediaChanged (Pad*) override { ++media; }

    int calls = 0, media = 0;
    bool removeSelf = false;
};

TEST (PadListeners, AListenerMayLeaveWhileItIsTold)
{
    Pad pad (nullptr, 0, Pad::gridPad, 0);
    CountingListener first, leaving, last;
    leaving.removeSelf = true;
    pad.addListener (&first);
    pad.addListener (&leaving);
    pad.addListener (&leaving);
    pad.addListener (nullptr);
    // Registered behind the listener that removes itself, so a removal that shifted the list
    // during the walk would skip this one.
    pad.addListener (&last);

    pad.notifyPlayState();
    pad.notifyAllListeners();

    EXPECT_EQ (leaving.calls, 1);
    EXPECT_EQ (leaving.media, 0);
    EXPECT_EQ (first.calls, 2);
    EXPECT_EQ (last.calls, 2);
    EXPECT_EQ (first.media, 1);
}

// The audio thread writes the play fields while the message thread reads the derived state.
TEST_F (PadFixture, PlayFieldsAreSharedWithTheAudioThread)
{
    auto& s = makeSession();
    auto& pad = *s.getPad (0, 0);
    // Set before the thread starts, so no reading can be empty and each falls between loaded and
    // playing.
    pad.setSourceReady (true);

    std::atomic<bool> done { false };
    std::thread audio ([&]
    {
        for (int i = 0; i < 2000; ++i)
        {
            pad.setPlayingFlag (i % 2 == 0);
            pad.setStateIndicator (i % 3 == 0);
            pad.setRequestedPlayState (i % 2);
        }
        done = true;
    });

    while (! done.load())
    {
        const int state = pad.getPadState();
        EXPECT_TRUE (state >= Pad::loaded && state <= Pad::playingState);
        pad.updatePadState (false);
    }

    audio.join();
}

TEST_F (PadFixture, OnlyOnePadPerColumnReportsItsPlayingRow)
{
    auto& s = makeSession();
    EXPECT_EQ (s.getPlayingRow (4), -1);
    s.getPad (4, 6)->setPlayingFlag (true);
    EXPECT_EQ (s.getPlayingRow (4), 6);
    s.setExclusiveMode (3);
    EXPECT_EQ (s.getPlayingRow (4), -1);
}

TEST (PadPlayModes, NamesOfTheLibrarysTable)
{
    EXPECT_EQ (Pad::getPlayModeName (0), "loop");
    EXPECT_EQ (Pad::getPlayModeName (3), "oneshot-retrigger");
    EXPECT_EQ (Pad::getPlayModeName (-1), "invalid");
    EXPECT_EQ (Pad::getPlayModeName (4), "invalid");

    Pad pad (nullptr, 0, Pad::gridPad, 0);
    // An id past the last mode is held to it, so 9 becomes 3, while a name lookup outside 0 to 3
    // answers "invalid".
    pad.setPlayModeId (9);
    EXPECT_EQ (pad.getPlayModeId(), 3);
}

} // namespace session_tests
