/*
 * Drives a line of pads through the session and reads back the play state each pad was asked for,
 * so no sound has to run. The fixture loads one pack, and each round first puts the pads into a
 * known playing state with reset(), then presses, then compares requests(). A press arrives by
 * three ways: straight on the line, through a pad's state command with the modifier held, and
 * through the line's own control address.
 */
#include "tests/engine/session/PackFixture.h"

#include "control/Modifiers.h"
#include "engine/session/PadLine.h"
#include "tests/engine/session/StateCollector.h"

namespace session_tests
{

using marlowfen_engine::Pad;

/** Row 1 holds "kick", "snare" and "hold" (hold-loop) in columns 1 to 3; the rest of the row is empty. */
struct PadLineFixture : PackFixture
{
    void SetUp() override
    {
        auto options = packOptions();
        // Reads the field at each call, so a test can flip modifierHeld after the session is made.
        options.isImportModifierHeld = [this] { return modifierHeld; };
        makeSession (options);
        pack = library().addPack ("Lines", 8, 8);
        library().addPad (pack.grid, library().addClipTrack ("kick"), 0, 0);
        library().addPad (pack.grid, library().addClipTrack ("snare"), 1, 0);
        library().addPad (pack.grid, library().addClipTrack ("hold"), 2, 0);
        session->loadSamplePackById (pack.pack);
        ASSERT_TRUE (waitForPads());
        hold().setPlayModeId (2);
    }

    Pad& kick() { return *session->getPad (0, 0); }
    Pad& snare() { return *session->getPad (1, 0); }
    Pad& hold() { return *session->getPad (2, 0); }

    /** What each pad was asked for: 1 start, 0 stop, -1 nothing. */
    std::vector<int> requests() { return { kick().getRequestedPlayState(), snare().getRequestedPlayState(), hold().getRequestedPlayState() }; }

    // Requests go back to -1 first, so a -1 seen after a press means that the press asked that pad
    // for nothing. The hold pad is always left not playing.
    void reset (bool kickPlays, bool snarePlays)
    {
        for (auto* pad : { &kick(), &snare(), &hold() })
        {
            pad->setRequestedPlayState (-1);
            pad->setPlayingFlag (false);
        }
        kick().setPlayingFlag (kickPlays);
        snare().setPlayingFlag (snarePlays);
    }

    PackLibrary::Pack pack;
    bool modifierHeld = false;
};

TEST_F (PadLineFixture, APressTogglesThePadsNotHeadedWhereTheLineGoes)
{
    struct Case { const char* name; bool kickPlays, snarePlays, active; std::vector<int> expected; };
    // In the mixed case kick plays and snare does not, so the line counts as inactive and the
    // press means start: snare gets 1, while kick is already there and keeps -1.
    const Case cases[] = {
        { "nothing plays: all start", false, false, false, { 1, 1, -1 } },
        { "all play: all stop", true, true, true, { 0, 0, -1 } },
        { "one stopped: only it starts", true, false, false, { -1, 1, -1 } },
    };

    auto& line = *session->getPadLine (0);

    for (const auto& c : cases)
    {
        reset (c.kickPlays, c.snarePlays);
        // Must be read before the press, while only the flags from reset() are in place.
        EXPECT_EQ (line.isLineActive(), c.active) << c.name;
        line.setLineState (true);
        EXPECT_EQ (requests(), c.expected) << c.name;

        reset (c.kickPlays, c.snarePlays);
        line.setLineState (false);   // a release does nothing
        EXPECT_EQ (requests(), (std::vector<int> { -1, -1, -1 })) << c.name;
    }

    EXPECT_EQ (session->getFocusedCell (0), std::make_pair (1, 1));
}

TEST_F (PadLineFixture, AStatePressWithAModifierGoesToTheLineThroughTheControlCentre)
{
    centre.setFirstCommandTarget (session.get());
    reset (false, false);
    modifierHeld = true;

    control::ControlCommand command (padAddress (kick(), Pad::stateCommand),
                                     control::ControlAction (control::ControlAction::setLogicType, control::ControlValue::logic (true)));
    ASSERT_TRUE (centre.dispatchCommand (command, control::Modifiers()));
    EXPECT_EQ (requests(), (std::vector<int> { 1, 1, -1 }));

    // The line itself answers to its own address.
    reset (true, true);
    // With the modifier off, only the address can lead this press to the line; both pads play, so
    // the same "true" action now stops them.
    modifierHeld = false;
    const control::ControlAddress lineState (control::FamilyIndex (4u), control::DeviceIndex (1u), control::ControlIndex (2u));
    ASSERT_TRUE (centre.dispatchCommand (control::ControlCommand (lineState, command.getAction()), control::Modifiers()));
    EXPECT_EQ (requests(), (std::vector<int> { 0, 0, -1 }));
    centre.setFirstCommandTarget (nullptr);
}

} // namespace session_tests
