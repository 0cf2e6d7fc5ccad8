/*
 * Sends numbered commands to a session through the control centre and checks the values that can
 * be read back. The fixture loads a small pack, waits for its pads and then makes the session the
 * centre's command target. Preferences and the sound card are stood in for by flags that the
 * session reaches through callbacks. State that changes without a command, or a play that is
 * refused, is observed through a collector listening to the centre.
 */
#include "control/Modifiers.h"
#include "tests/engine/session/PackFixture.h"

#include "samples/SamplePack.h"
#include "tests/engine/session/StateCollector.h"

#include <atomic>

namespace session_tests
{

using marlowfen_engine::Session;
using control::ControlValue;

/** A loaded pack; commands go through the control centre by canonical address or alias. */
struct SessionCommandFixture : PackFixture
{
    void SetUp() override
    {
        // The callbacks have to be in the options before the session is made from them. They
        // capture the fixture, whose flags they read and set.
        auto options = packOptions();
        options.showPreferences = [this] (bool show) { preferencesOpen = show; };
        options.isPreferencesVisible = [this] { return preferencesOpen; };
        options.isWaitingForSoundCard = [this] { return waitingForSoundCard.load(); };
        makeSession (options);
        pack = library().addPack ("Session", 2, 2);
        library().addPad (pack.grid, library().addClipTrack ("kick"), 0, 0);
        session->loadSamplePackById (pack.pack);
        // Pads become ready some time after the load call returns. If the wait fails, the test
        // body is not run.
        ASSERT_TRUE (waitForPads());
        centre.setFirstCommandTarget (session.get());
    }

    // The centre was given a plain pointer, so it is cleared while the session still exists.
    void TearDown() override { centre.setFirstCommandTarget (nullptr); }

    static control::ControlAddress address (int command)
    {
        return control::ControlAddress (control::FamilyIndex (1u), control::DeviceIndex (1u),
                                        control::ControlIndex ((std::uint32_t) command));
    }

    /** By alias when the identifier is given, else by the canonical address. */
    bool send (int command, const char* identifier, const juce::String& actionText)
    {
        control::ControlAction action;
        // An action text that cannot be parsed counts as a failed send, so a slip in a test's
        // table shows up as a failure.
        if (! action.parse (actionText))
            return false;

        auto target = address (command);
        // A given identifier adds a check that the address describes itself by that name within
        // the "Session" family. The command below goes to the same numeric address either way.
        if (identifier != nullptr)
        {
            control::ControlDescription d;
            if (! centre.describeControl (target, d) || d.identifier != identifier
                || centre.getControlFamilyName (target) != "Session")
                return false;
        }

        return centre.dispatchCommand (control::ControlCommand (target, action), control::Modifiers());
    }

    ControlValue read (int command)
    {
        ControlValue value;
        centre.getControlValue (address (command), value);
        return value;
    }

    PackLibrary::Pack pack;
    bool preferencesOpen = false;
    std::atomic<bool> waitingForSoundCard { false };
};

// The cases share one session and build on each other, so their order matters. Setting index 5
// makes the quantise value 4, and the refused 64 then leaves that 4 in place. A case with an empty
// action only reads what earlier ones left behind.
TEST_F (SessionCommandFixture, ValueCommandsReadBack)
{
    struct Case { int id; const char* identifier; const char* action; ControlValue expected; };
    // Values out of range are treated in two ways: a quantise value that does not fit is ignored
    // (0.1 leaves 0.25), while an index is held to the top of its range (99 becomes 8, exclusive
    // mode 9 becomes 3). The grid view takes 3 as 1, but -1 sent at view 0 gives 1, so negative
    // numbers are not simply held to 0. The grid size packs both counts into one integer: 2 *
    // 65536 + 2 = 131074.
    const Case cases[] = {
        { 13, "MasterVolume", "SetNormal(.[0.25])", ControlValue::normal (0.25) },
        { 14, "MasterMute", "SetLogic(true)", ControlValue::logic (true) },
        { 14, "MasterMute", "SetLogic(false)", ControlValue::logic (false) },
        { 15, "QuantizeValue", "SetReal(2)", ControlValue::real (2.0) },
        { 16, "QuantizeIndex", "", ControlValue::integer (0) },             // 2 beats has no position
        { 16, "QuantizeIndex", "SetInteger(5)", ControlValue::integer (5) },
        { 15, "QuantizeValue", "", ControlValue::real (4.0) },
        { 15, "QuantizeValue", "SetReal(64)", ControlValue::real (4.0) },   // out of range: unchanged
        { 16, "QuantizeIndex", "SetInteger(99)", ControlValue::integer (8) },
        { 17, "DrumQuantizeValue", "SetReal(0.25)", ControlValue::real (0.25) },
        { 17, "DrumQuantizeValue", "SetReal(0.1)", ControlValue::real (0.25) },
        { 22, "ExclusiveMode", "SetInteger(2)", ControlValue::integer (2) },
        { 22, "ExclusiveMode", "SetInteger(9)", ControlValue::integer (3) },
        { 23, "ShowPrefs", "SetLogic(true)", ControlValue::logic (true) },
        { 25, "PluginHostSync", "SetLogic(true)", ControlValue::logic (true) },
        { 26, "AbletonLink", "SetLogic(false)", ControlValue::logic (false) },
        { 27, "StartStopAutopilot", "SetLogic(true)", ControlValue::logic (true) },
        { 27, "StartStopAutopilot", "SetLogic(false)", ControlValue::logic (false) },
        { 28, "NumAbletonLinkPeer", "", ControlValue::integer (0) },
        { 31, "Metronome", "SetLogic(true)", ControlValue::logic (true) },
        { 31, "Metronome", "SetLogic(false)", ControlValue::logic (false) },
        { 32, "GridViewIndex", "SetInteger(3)", ControlValue::integer (1) },
        { 32, "GridViewIndex", "SetInteger(-2)", ControlValue::integer (0) },
        { 32, "GridViewIndex", "SetInteger(-1)", ControlValue::integer (1) },
        { 33, "ReactToAudioInput", "SetLogic(true)", ControlValue::logic (true) },
        { 10, "ColumnCount", "", ControlValue::integer (2) },
        { 11, "RowCount", "", ControlValue::integer (2) },
        { 12, "GridSize", "", ControlValue::integer (2 * 65536 + 2) },
        { 3, "SamplePackId", "", ControlValue::integer ((int) pack.pack) },
        { 4, "SamplePackName", "", ControlValue::string ("Session") },
    };

    bool byAlias = false;
    for (const auto& c : cases)
    {
        if (juce::String (c.action).isNotEmpty())
            ASSERT_TRUE (send (c.id, byAlias ? c.identifier : nullptr, c.action)) << c.identifier;
        // Flips after read-only cases too, so the identifier check falls on every second row of
        // the table, sent or not.
        byAlias = ! byAlias;
        EXPECT_EQ (read (c.id), c.expected) << c.identifier << " " << c.action << ": " << read (c.id).toString();
    }

    // Index 8, to which 99 was held, stands for 32 beats, and the pack itself carries the new
    // value.
    EXPECT_DOUBLE_EQ (session->getSamplePack()->getQuantize(), 32.0);
}

TEST_F (SessionCommandFixture, TheWaitForASoundCardIsToldAsItBeginsAndEnds)
{
    constexpr int waitingCommand = 34;
    StateCollector collector;
    centre.addListener (&collector);
    // Removes the listener even when an assertion leaves the test early; the collector is a local
    // that the centre must not go on calling.
    const juce::ScopeGuard stopListening { [&] { centre.removeListener (&collector); } };
    // Waits for the latest value told, not for any value, because earlier rounds have already left
    // both states in the list.
    const auto told = [&] (bool waiting) {
        return test_support::runMessageLoopUntil ([&] {
            const auto values = collector.valuesOf (address (waitingCommand));
            return ! values.empty() && values.back() == ControlValue::logic (waiting);
        }, 20000);
    };

    EXPECT_EQ (read (waitingCommand), ControlValue::logic (false));

    // The device goes away and comes back twice: each change is told, and only changes.
    for (int round = 0; round < 2; ++round)
    {
        // Only the flag changes and no command is sent, so the session has to notice by asking its
        // callback.
        waitingForSoundCard = true;
        ASSERT_TRUE (told (true)) << "round " << round;
        EXPECT_EQ (read (waitingCommand), ControlValue::logic (true));
        waitingForSoundCard = false;
        ASSERT_TRUE (told (false)) << "round " << round;
        EXPECT_EQ (read (waitingCommand), ControlValue::logic (false));
    }

    // With two possible states, no two equal neighbours means that the list strictly alternates.
    const auto values = collector.valuesOf (address (waitingCommand));
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_NE (values[i], values[i - 1]) << "the same state told twice at " << i;

    control::ControlDescription description;
    ASSERT_TRUE (centre.describeControl (address (waitingCommand), description));
    EXPECT_EQ (description.identifier, "WaitingForSoundCard");
}

TEST_F (SessionCommandFixture, BothStopsStopEveryPad)
{
    auto& kick = *session->getPad (0, 0);

    for (auto [id, identifier] : { std::pair { 30, "AllStopNow" }, std::pair { 29, "AllStop" } })
    {
        // Marks the pad as playing and clears its request to -1 before each stop. Without this the
        // 0 left by the first command would let the second pass without doing anything.
        kick.setPlayingFlag (true);
        kick.setRequestedPlayState (-1);
        ASSERT_TRUE (send (id, identifier, "Trigger")) << identifier;
        EXPECT_EQ (kick.getRequestedPlayState(), 0) << identifier;
    }
}

TEST_F (SessionCommandFixture, APlayIsRefusedWhileTheAutopilotRuns)
{
    struct Pilot : marlowfen_engine::AutopilotSwitch
    {
        bool isRunning() const override { return running; }
        void setRunning (bool on) override { running = on; }
        bool running = false;
    } pilot;

    // The session is given a pointer to a local object, so it is taken back at the end of the
    // test, before the pilot goes.
    session->setAutopilot (&pilot);
    ASSERT_TRUE (send (27, "StartStopAutopilot", "SetLogic(true)"));
    EXPECT_EQ (read (27), ControlValue::logic (true));

    StateCollector collector;
    centre.addListener (&collector);
    auto& kick = *session->getPad (0, 0);
    kick.setPlay (true);
    // The refusal is told as a command at the pad's own address. The request staying at -1 shows
    // that the play was dropped, not put off.
    ASSERT_TRUE (collector.waitFor (padAddress (kick, marlowfen_engine::Pad::playDeniedCommand), 1));
    EXPECT_EQ (kick.getRequestedPlayState(), -1);
    centre.removeListener (&collector);
    session->setAutopilot (nullptr);
}

} // namespace session_tests
