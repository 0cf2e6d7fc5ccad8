// What each remote-control message does to the controls, and what the remote app hears back.

#include "tests/engine/osc/OscTestRig.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace osc_test
{

using osc::Argument;

// Drives a running server through one registered UDP client and checks both sides of each message:
// the state of the controls and the replies the app receives. A test sends messages, then calls
// sync(), which pings and files every other reply in others until its own pong comes. That proves
// only that the server has handled the messages, so control values are then awaited by running the
// message loop. Silence is checked the same way: after sync(), others must be empty.
class ServerProtocol : public ServerRig
{
protected:
    ServerProtocol()
    {
        EXPECT_TRUE (server().start());
        EXPECT_TRUE (server().addClient ("127.0.0.1", app.getPort(), "app", udpType));
        settleFullStatus();
    }

    void send (const juce::String& address, std::vector<Argument> arguments)
    {
        app.send (message (address, std::move (arguments)), settings.udpPort);
    }

    /** Messages are handled in order: once a ping is answered, everything sent before it was handled. */
    void sync()
    {
        // The counter makes each text new ("sync1", then "sync2"), so a pong to an earlier ping is
        // never taken for this one's.
        const auto text = "sync" + juce::String (++pings);
        send ("/ping", { Argument::string (text) });

        while (auto received = app.receive())
        {
            if (*received == message ("/pong", { Argument::string (text) }))
                return;

            // Kept in order of arrival and never cleared here, so replies pile up over several
            // sync() calls unless the test clears them.
            others.push_back (*received);
        }

        // A fatal failure leaves only this function: the test is marked as failed, but its next
        // lines still run.
        FAIL() << "no answer to " << text;
    }

    UdpRemoteApp app;
    std::vector<osc::Message> others;
    int pings = 0;
};

TEST_F (ServerProtocol, EveryPingIsAnsweredToItsSenderOnly)
{
    UdpRemoteApp second;
    ASSERT_TRUE (server().addClient ("127.0.0.1", second.getPort(), "second", udpType));

    // The same text twice: a repeated ping gets a pong of its own.
    for (int i = 0; i < 2; ++i)
    {
        send ("/ping", { Argument::string ("hello") });
        EXPECT_EQ (app.receive(), message ("/pong", { Argument::string ("hello") }));
    }

    // A ping without an argument gets no answer; sync() would have put one into others.
    send ("/ping", {});
    sync();
    EXPECT_TRUE (others.empty());
    EXPECT_TRUE (second.receiveAllFor (100).empty()) << "only one client is connected, and pongs go to the sender";
}

// A float within a control's range sets it by its kind's rule; one outside it (NaN and infinities
// too) is refused, counted and told to the sender, and the control keeps its value: a remote's 1.5
// is no fader position and 1e30 no count.
TEST_F (ServerProtocol, FloatsSetEachKindWithinItsRangeAndAreRefusedOutsideIt)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    // The largest float below 2^31, and 2^31 itself: the first a counter holds, the second not.
    constexpr auto largestCount = 2147483520.0f;

    struct Row
    {
        const char* address;
        float before, value;
        std::optional<double> set;   // nothing: refused
    };

    // The rows stand right at the edges: nextafter (1, 2) is the first float above 1, so a fader's
    // upper limit has no tolerance.
    const Row rows[] = {
        // A fader: 0..1.
        { "/Remote.Level", 0.25f, 0.5f, 0.5 },
        { "/Remote.Level", 0.25f, 0.0f, 0.0 },
        { "/Remote.Level", 0.25f, 1.0f, 1.0 },
        { "/Remote.Level", 0.25f, 1.5f, {} },
        { "/Remote.Level", 0.25f, std::nextafter (1.0f, 2.0f), {} },
        { "/Remote.Level", 0.25f, -0.01f, {} },
        { "/Remote.Level", 0.25f, nan, {} },
        { "/Remote.Level", 0.25f, infinity, {} },
        { "/Remote.Level", 0.25f, -infinity, {} },
        // A counter: the integers, rounded to the nearest.
        { "/Remote.Count", 7.0f, 4.6f, 5 },
        { "/Remote.Count", 7.0f, -3.4f, -3 },
        { "/Remote.Count", 7.0f, largestCount, (double) largestCount },
        { "/Remote.Count", 7.0f, -2147483648.0f, (double) std::numeric_limits<int>::min() },
        { "/Remote.Count", 7.0f, 2147483648.0f, {} },
        { "/Remote.Count", 7.0f, 1.0e30f, {} },
        { "/Remote.Count", 7.0f, nan, {} },
        { "/Remote.Count", 7.0f, -infinity, {} },
        // A switch: 0..1, on from one half.
        { "/Remote.On", 0.0f, 0.75f, 1 },
        { "/Remote.On", 1.0f, 0.25f, 0 },
        { "/Remote.On", 1.0f, 0.0f, 0 },
        { "/Remote.On", 0.0f, 1.0f, 1 },
        { "/Remote.On", 0.0f, 1.5f, {} },
        { "/Remote.On", 1.0f, -0.5f, {} },
        { "/Remote.On", 0.0f, nan, {} },
    };

    const auto stateOf = [this] (const juce::String& address) -> double
    {
        if (address == "/Remote.Level")
            return remote.levelValue;
        // Any address other than the fader's and the counter's is read as the switch, so a row for
        // a new control needs a branch here.
        return address == "/Remote.Count" ? (double) remote.countValue : (remote.onValue ? 1.0 : 0.0);
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.address) + " " + juce::String (row.value, 9));
        // The server's count runs on through all rows, so each row compares the difference.
        const auto refusedBefore = server().getRefusedValueCount();
        others.clear();
        // An accepted value first: each refusal starts a run of its own, and is told.
        send (row.address, { Argument::float32 (row.before) });
        send (row.address, { Argument::float32 (row.value) });
        // A refusal is sent before the pong, so after this it is already in others.
        sync();

        const auto before = row.address == juce::String ("/Remote.Count") ? std::round (row.before) : (double) row.before;
        // A refused row expects the value sent before it. For the switch that is its on/off state:
        // before 1.0 and value -0.5 leave 1.0.
        const auto wanted = row.set.value_or (row.address == juce::String ("/Remote.On") ? (row.before >= 0.5f ? 1.0 : 0.0) : before);
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return stateOf (row.address) == wanted; }, 20000))
            << "now " << stateOf (row.address) << ", wanted " << wanted;

        // The app is told the control's name without the leading slash: "/Remote.Level" is refused
        // as "Remote.Level".
        const auto refused = message ("/refused", { Argument::string (juce::String (row.address).substring (1)) });
        EXPECT_EQ (server().getRefusedValueCount() - refusedBefore, row.set ? 0u : 1u);
        EXPECT_EQ (std::count (others.begin(), others.end(), refused), row.set ? 0 : 1);
    }
}

// A trigger has no range: any finite number fires it, and only NaN and infinities are refused.
TEST_F (ServerProtocol, AnyFiniteFloatFiresATrigger)
{
    const float values[] = { 0.0f, 1.0f, -5.0f, 1.0e30f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity() };

    for (const auto value : values)
        send ("/Remote.Fire", { Argument::float32 (value) });

    sync();
    // The four finite values fire, 0 and -5 included; the other two make up the refused count
    // below.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return remote.fired == 4; }, 20000)) << remote.fired;
    EXPECT_EQ (server().getRefusedValueCount(), 2u);
}

TEST_F (ServerProtocol, IntegersFollowTheControlKind)
{
    struct Case
    {
        int value;
        std::vector<Argument> extra;
        int expected;
    };

    // The order matters, as a delta is added to the count left by the case before, and the integer
    // sent with it is not used. The third case shows it: the count stands at 3, the last delta is
    // 4, and 3 + 4 gives 7. A float as extra argument or a quoted delta is passed over, and the
    // integer is set.
    const Case cases[] = {
        { 5, {}, 5 },
        { 5, { Argument::string ("delta=-2") }, 3 },
        { 5, { Argument::string ("x=1,delta=3,delta=4") }, 7 },
        { 5, { Argument::float32 (2.0f) }, 5 },
        { 6, { Argument::string ("\"delta=9\"") }, 6 },
    };

    for (auto& c : cases)
    {
        std::vector<Argument> arguments { Argument::int32 (c.value) };
        arguments.insert (arguments.end(), c.extra.begin(), c.extra.end());
        send ("/Remote.Count", arguments);
        sync();
        // Each result must be in place before the next case is sent, since a delta builds on it.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return remote.countValue == c.expected; }, 20000)) << c.expected;
    }

    send ("/Remote.On", { Argument::int32 (1) });
    send ("/Remote.On", { Argument::int32 (2) }); // a switch is 0 or 1: refused
    send ("/Remote.On", { Argument::int32 (-1) });
    send ("/Remote.Level", { Argument::int32 (1) }); // an integer does not set a fader
    send ("/Remote.Fire", { Argument::int32 (0) });
    sync();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return remote.fired == 1 && remote.onValue; }, 20000));
    EXPECT_EQ (remote.levelValue, 0.0);
    // Only the switch's 2 and -1 count as refused; the integer sent to the fader is dropped
    // without being counted.
    EXPECT_EQ (server().getRefusedValueCount(), 2u);
}

TEST_F (ServerProtocol, SubscribedStatesGoOutOnceAndTheSendersOwnValueIsNotEchoed)
{
    send ("/neededCommands", { Argument::string ("Remote.Level,\"Remote.Count\",Remote.On") });
    send ("/Remote.Level", { Argument::float32 (0.5f) });
    send ("/Remote.On", { Argument::int32 (1) });
    sync();
    // The app's values must have landed before the local changes below, or they could overwrite
    // them.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return remote.onValue && remote.levelValue == 0.5; }, 20000));

    remote.setCount (4); // quoted in the list: never matches
    remote.setLevel (0.5);
    remote.setLevel (0.625);
    // The first message to arrive must be 0.625. An echo of the app's own 0.5, the unchanged 0.5
    // set again or the count of 4 would have come before it.
    EXPECT_EQ (app.receive(), message ("/Remote.Level", { Argument::float32 (0.625f) }));
    sync();
    EXPECT_TRUE (others.empty());
}

// A trigger has no value that could be unchanged, so two in a row are two messages, where a state
// set again to the same value sends nothing.
TEST_F (ServerProtocol, EveryTriggerGoesOut)
{
    send ("/neededCommands", { Argument::string ("Remote.Fire") });
    sync();

    centre.postControlState (ControlState (remote.fire, ControlValue::trigger()));
    EXPECT_EQ (app.receive(), message ("/Remote.Fire"));
    centre.postControlState (ControlState (remote.fire, ControlValue::trigger()));
    EXPECT_EQ (app.receive(), message ("/Remote.Fire"));
}

TEST_F (ServerProtocol, CommandStatusSendsEverySubscribedStateAgain)
{
    send ("/neededCommands", { Argument::string ("Remote.Level") });
    sync();
    remote.setLevel (0.25);
    // Taking the first message off the socket makes the next one the repeat, sent although the
    // value has not changed.
    EXPECT_EQ (app.receive(), message ("/Remote.Level", { Argument::float32 (0.25f) }));

    send ("/commandStatus", { Argument::string ("") });
    EXPECT_EQ (app.receive(), message ("/Remote.Level", { Argument::float32 (0.25f) }));
}

/** A program command: opening, saving and quitting are of this kind. */
class ProgramCommands : public Controlled
{
public:
    // The next target is handed to the base, so commands this object does not own can still reach
    // the remote controls.
    explicit ProgramCommands (Controllable* next) : Controlled (next)
    {
        juce::ApplicationCommandInfo info (0x3001);
        info.setInfo ("Save", "Save", "General", 0);
        addApplicationCommand (info);
    }

    bool perform (const InvocationInfo&) override { return ++performed > 0; }
    int performed = 0;
};

TEST_F (ServerProtocol, ProgramCommandsAreOutOfReach)
{
    ProgramCommands program (&remote);
    centre.addControllable (program);
    centre.setFirstCommandTarget (&program);
    aliases.addAlias ("Program.Save", ControlAddress (ApplicationIndex (0x3001)));
    // The command is a trigger just as Remote.Fire is, so its kind alone would not keep a message
    // from performing it.
    ASSERT_EQ (centre.getControlKind (ControlAddress (ApplicationIndex (0x3001))), ControlValue::Trigger);

    send ("/Program.Save", { Argument::int32 (1) });
    send ("/Program.Save", { Argument::float32 (1.0f) });
    // Sent last as a marker: once the count is 8, both program messages have been dealt with.
    send ("/Remote.Count", { Argument::int32 (8) });
    sync();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return remote.countValue == 8; }, 20000));
    EXPECT_EQ (program.performed, 0);
    // The program is a local and is gone before the rig is, so the centre gets its former kind of
    // first target back.
    centre.setFirstCommandTarget (&remote);
}

TEST_F (ServerProtocol, MessagesWaitForTheAliasTranslator)
{
    // The translator is set on the class, not on one server, so it has to be put back before the
    // test ends.
    osc::Server::setAliasTranslator (nullptr);
    send ("/Remote.Count", { Argument::int32 (1) });
    send ("/Remote.Count", { Argument::int32 (2) });
    test_support::runMessageLoopFor (100);
    EXPECT_EQ (remote.countValue, 0);

    osc::Server::setAliasTranslator (&aliases);
    sync();
    // The held messages are handled once there is a translator, and the later one decides the
    // value.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return remote.countValue == 2; }, 20000));
}

} // namespace osc_test
