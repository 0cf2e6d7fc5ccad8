/*
 * Sends commands to the session's focused pad through the control centre and checks that they act
 * on whichever grid pad lies under the focus. The fixture loads an 8 x 8 pack; the tests then move
 * the focus, send and read values, and use a StateCollector to see what is published under the
 * focused address and under the grid pad's own. Cells count from zero in getPad and addPad but
 * from one in focusCell and getFocusedCell, so (2, 1) and (3, 2) name the same pad. Publications
 * are waited for on the message loop, not expected at once.
 */
#include "tests/engine/session/PackFixture.h"
#include "tests/engine/session/StateCollector.h"

#include "control/Modifiers.h"
#include "engine/session/FocusedPad.h"

namespace session_tests
{

using marlowfen_engine::FocusedPad;
using marlowfen_engine::Pad;
using control::ControlValue;

/** An 8 x 8 pack with "kick" at C3L2 and "snare" at C1L1; commands go through the control centre. */
struct FocusedPadFixture : PackFixture
{
    // The rows must be in the library before the pack is loaded by its id, and loading runs on the
    // message loop, so the wait comes before commands are sent. The collector joins last, once the
    // pads have finished loading.
    void SetUp() override
    {
        makePackSession();
        pack = library().addPack ("Focus", 8, 8);
        library().addPad (pack.grid, library().addClipTrack ("kick"), 2, 1);
        library().addPad (pack.grid, library().addClipTrack ("snare"), 0, 0);
        session->loadSamplePackById (pack.pack);
        ASSERT_TRUE (waitForPads());
        centre.setFirstCommandTarget (session.get());
        centre.addListener (&collector);
    }

    // Both links are undone here because the collector, a member of this fixture, and the session,
    // released in a base destructor, are destroyed before the centre.
    void TearDown() override
    {
        centre.removeListener (&collector);
        centre.setFirstCommandTarget (nullptr);
    }

    FocusedPad& focused() { return *session->getFocusedPad (0); }

    // Takes commands of the focused pad itself and ordinary Pad commands alike: both share one
    // numbering, with the pad's own below focusCommand.
    static control::ControlAddress focusedAddress (int command)
    {
        return control::ControlAddress (control::FamilyIndex (5u), control::DeviceIndex (1u),
                                        control::ControlIndex ((std::uint32_t) command));
    }

    // False means either that the text did not parse or that the centre did not take the command,
    // so a test expecting false should use text known to parse.
    bool send (int command, const juce::String& actionText)
    {
        control::ControlAction action;
        return action.parse (actionText)
            && centre.dispatchCommand (control::ControlCommand (focusedAddress (command), action), control::Modifiers());
    }

    // Whether the centre answered is not reported. A test that needs to know calls getControlValue
    // itself.
    ControlValue read (int command)
    {
        ControlValue value;
        centre.getControlValue (focusedAddress (command), value);
        return value;
    }

    PackLibrary::Pack pack;
    StateCollector collector;
};

TEST_F (FocusedPadFixture, TheFocusMovesAndWraps)
{
    struct Case { int command; const char* action; int column, row; };
    // The cases run in order, each from the focus the last one left. Numbers wrap within 1 to 8: 0
    // becomes 8, 9 becomes 1, -1 becomes 7 and 17, two grids further on, becomes 1. A column
    // command keeps the row, and a row command the column.
    const Case cases[] = {
        { FocusedPad::focusCommand, "SetInteger(196610)", 3, 2 },   // 3 x 65536 + 2
        { FocusedPad::focusColumnCommand, "SetInteger(0)", 8, 2 },
        { FocusedPad::focusColumnCommand, "SetInteger(9)", 1, 2 },
        { FocusedPad::focusRowCommand, "SetInteger(-1)", 1, 7 },
        { FocusedPad::focusRowCommand, "SetInteger(17)", 1, 1 },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (send (c.command, c.action)) << c.action;
        EXPECT_EQ (session->getFocusedCell (0), std::make_pair (c.column, c.row)) << c.action;
        // The focus counts from one and the grid from zero, hence the subtraction.
        EXPECT_EQ (focused().getSourcePad(), session->getPad (c.column - 1, c.row - 1)) << c.action;
    }

    // Reading gives the same packing as writing, column x 65536 + row, here for the last case's
    // cell (1, 1).
    EXPECT_EQ (read (FocusedPad::focusCommand), ControlValue::integer (65536 + 1));
}

TEST_F (FocusedPadFixture, PadCommandsReachTheFocusedCellAndArePublishedUnderBothAddresses)
{
    auto& kick = *session->getPad (2, 1);
    ASSERT_TRUE (send (FocusedPad::focusCommand, "SetInteger(196610)"));
    ASSERT_TRUE (send (Pad::volumeCommand, "SetNormal(.[0.25])"));
    EXPECT_DOUBLE_EQ (kick.getVolume(), 0.25);
    EXPECT_EQ (read (Pad::volumeCommand), ControlValue::normal (0.25));

    // One change must be announced twice, since a controller may listen to either address.
    ASSERT_TRUE (collector.waitFor (focusedAddress (Pad::volumeCommand), 1));
    ASSERT_TRUE (collector.waitFor (padAddress (kick, Pad::volumeCommand), 1));

    // A change made on the grid pad itself follows to the focused pad's address.
    kick.setSetting (Pad::gainCommand, 0.75);
    // Earlier gain values may have been published as well, so the wait is for the latest one to be
    // 0.75.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this] {
        const auto values = collector.valuesOf (focusedAddress (Pad::gainCommand));
        return ! values.empty() && values.back() == ControlValue::normal (0.75);
    }, 20000));

    // The selected envelope property: -1 selects release, 7 selects end; the active property is attack
    // at 2, which moves a step towards the value sent (a hundredth of a clip of no length here).
    ASSERT_TRUE (send (FocusedPad::selectEnvelopeCommand, "SetInteger(-1)"));
    EXPECT_EQ (read (FocusedPad::selectEnvelopeCommand), ControlValue::integer (5));
    ASSERT_TRUE (send (FocusedPad::selectEnvelopeCommand, "SetInteger(7)"));
    // The selection wraps over six properties, numbered 0 to 5: 7 - 6 = 1, as -1 + 6 = 5 above.
    EXPECT_EQ (read (FocusedPad::selectEnvelopeCommand), ControlValue::integer (1));
    ASSERT_TRUE (send (FocusedPad::selectEnvelopeCommand, "SetInteger(2)"));
    ASSERT_TRUE (send (FocusedPad::activeEnvelopeCommand, "SetNormal(.[0.5])"));
    EXPECT_DOUBLE_EQ (kick.getSetting (Pad::attackCommand), 0.01);
    EXPECT_EQ (read (FocusedPad::activeEnvelopeCommand), ControlValue::normal (0.01));
}

TEST_F (FocusedPadFixture, ANewFocusRepublishesEveryValueOfItsPadUnderTheFocusedAddress)
{
    auto& kick = *session->getPad (2, 1);
    // Set while the snare still has the focus, so this gain can reach the focused address through
    // the change of focus that follows.
    kick.setSetting (Pad::gainCommand, 0.75);
    ASSERT_TRUE (send (FocusedPad::focusCommand, "SetInteger(196610)"));

    // Each output of the grid pad that carries a value, as the pad answers it now.
    const auto republished = [&] {
        // The ids from focusCommand on belong to the focused pad and have no counterpart to
        // compare on the grid pad.
        for (int id = 1; id < FocusedPad::focusCommand; ++id)
        {
            ControlValue value;
            if (! kick.getOutputValue (padAddress (kick, id), value))
                continue;
            const auto published = collector.valuesOf (focusedAddress (id));
            // The last value decides, as earlier ones may come from the pad focused before.
            if (published.empty() || published.back() != value)
                return false;
        }
        return true;
    };
    ASSERT_TRUE (test_support::runMessageLoopUntil (republished, 20000));
    // The name tells the two pads apart where equal settings could not.
    EXPECT_EQ (collector.valuesOf (focusedAddress (Pad::mediaNameCommand)).back(), ControlValue::string ("kick"));
}

TEST_F (FocusedPadFixture, WithoutAPadAtTheCellNothingIsForwarded)
{
    focused().unfocus();
    // The same text is accepted while a pad is focused, so the refusal comes from the missing pad
    // and not from parsing.
    EXPECT_FALSE (send (Pad::volumeCommand, "SetNormal(.[0.25])"));
    ControlValue value;
    EXPECT_FALSE (centre.getControlValue (focusedAddress (Pad::volumeCommand), value));
}

TEST_F (FocusedPadFixture, TheFocusStaysWhileItsPadRecordsOrIsLocked)
{
    auto& snare = *session->getPad (0, 0);
    auto& kick = *session->getPad (2, 1);
    ASSERT_EQ (focused().getSourcePad(), &snare);

    snare.setRecordAction (1);   // a recording armed for the grid point
    EXPECT_FALSE (session->canTriggerFromFocusedPad());
    session->focusCell (0, 3, 2);
    EXPECT_EQ (session->getFocusedCell (0), std::make_pair (1, 1));
    // The denial is announced on the pad that was asked for, not on the one that keeps the focus.
    ASSERT_TRUE (collector.waitFor (padAddress (kick, Pad::focusDeniedCommand), 1));

    // Nor does a cell beyond the grid take it, which would leave the recording without its presses.
    const int beyond = session->getGridSize() + 1;
    for (const auto& [column, row] : { std::pair { 1, beyond }, { beyond, 1 }, { beyond, beyond } })
    {
        session->focusCell (0, column, row);
        EXPECT_EQ (session->getFocusedCell (0), std::make_pair (1, 1)) << column << ", " << row;
        EXPECT_EQ (focused().getSourcePad(), &snare) << column << ", " << row;
    }

    // Disarmed first, so that the next refusal can come from the lock alone.
    snare.setRecordAction (-1);
    focused().setFocusLocked (true);
    session->focusCell (0, 3, 2);
    EXPECT_EQ (session->getFocusedCell (0), std::make_pair (1, 1));
    focused().setFocusLocked (false);

    // Selecting a pad focuses it.
    ASSERT_TRUE (centre.dispatchCommand (control::ControlCommand (padAddress (kick, Pad::selectCommand),
                                                                  control::ControlAction (control::ControlAction::triggerType)),
                                         control::Modifiers()));
    EXPECT_EQ (session->getFocusedCell (0), std::make_pair (3, 2));
}

} // namespace session_tests
