// An allowed remote app that floods the server over loopback UDP: the message thread keeps its
// turns and the server's memory stays bounded.

#include "tests/engine/osc/OscTestRig.h"
#include "tests/engine/osc/TcpRemoteApp.h"
#include "tests/support/StallMeter.h"

#include <chrono>
#include <thread>

namespace osc_test
{

/** An owner whose setter takes a fifth of a millisecond: the message thread dispatches far fewer
    commands a second than a peer on loopback sends. */
class SlowCounter : public Controlled
{
public:
    explicit SlowCounter (Controllable& next) : Controlled (&next)
    {
        setFamily (FamilyIndex (41u), DeviceIndex (1u), "Slow");
        count = addControl (core::Owned<Control> (new IntegerMethodValueControl<SlowCounter> (this, &SlowCounter::setCount, &SlowCounter::getCount)),
                            ControlIndex (1), "Count", "Count", ioInOut);
    }

    void setCount (int v)
    {
        value = v;
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    int getCount() { return value; }

    ControlAddress count;
    int value = 0;
};

class ServerUnderFlood : public ServerRig
{
protected:
    ServerUnderFlood()
    {
        centre.addControllable (slow);
        centre.setFirstCommandTarget (&slow);
        aliases.addAlias ("Slow.Count", slow.count);
    }

    // The commands still handed over reach the slow owner while it exists.
    ~ServerUnderFlood() override
    {
        osc::Server::deleteInstance();
        test_support::runPostedMessages();
    }

    SlowCounter slow { remote };
};

TEST_F (ServerUnderFlood, TheMessageThreadKeepsItsTurnsAndTheTablesStayBounded)
{
    UdpRemoteApp app;
    ASSERT_TRUE (server().start());
    ASSERT_TRUE (server().addClient ("127.0.0.1", app.getPort(), "app", udpType));
    settleFullStatus();

    // Commands that reach the message thread, mixed with keys nobody knows, each one new: sent as
    // fast as loopback takes them.
    std::atomic<bool> sent { false };
    std::thread flood ([&] {
        UdpRemoteApp sender;
        for (int i = 0; i < 40000; ++i)
            sender.send (i % 2 == 0 ? message ("/Slow.Count", { osc::Argument::int32 (i) })
                                    : message ("/unknown" + juce::String (i), { osc::Argument::int32 (i) }),
                         settings.udpPort);
        sent = true;
    });

    test_support::StallMeter meter (10);
    const auto allSent = test_support::runMessageLoopUntil ([&] { return sent.load(); }, 60000);
    flood.join();
    ASSERT_TRUE (allSent);

    // Still served once the flood is over: a value sent now arrives.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        app.send (message ("/Remote.Level", { osc::Argument::float32 (0.5f) }), settings.udpPort);
        return juce::approximatelyEqual (remote.levelValue, 0.5);
    }, 20000));

    // The goal is a stall under 50 ms; the bound is loose for loaded machines and sanitizers, yet far
    // below the length of the flood.
    EXPECT_LT (meter.getLongestGapMs(), 1000.0);
    EXPECT_LE (server().getKnownKeyCount(), osc::Server::maxKnownKeys);
}

TEST_F (ServerUnderFlood, ASenderWhoseCommandsAreRefusedIsToldOnceForTheRun)
{
    ASSERT_TRUE (server().start());
    ASSERT_TRUE (server().addClient ("127.0.0.1", 1, "app", tcpType));
    settleFullStatus();

    TcpRemoteApp app (settings.tcpPort);
    ASSERT_TRUE (app.connected);

    // Far more than the message thread takes before it runs again.
    for (int i = 0; i < 6000; ++i)
        ASSERT_TRUE (app.send (message ("/Slow.Count", { osc::Argument::int32 (i) })));

    ASSERT_TRUE (app.send (message ("/ping", { osc::Argument::string ("end") })));

    int refusals = 0;
    std::optional<osc::Message> reply;

    while ((reply = app.receive (20000)).has_value() && reply->address != "/pong")
    {
        if (reply->address == "/refused")
        {
            ++refusals;
            EXPECT_EQ (*reply, message ("/refused", { osc::Argument::string ("Slow.Count") }));
        }
    }

    ASSERT_TRUE (reply.has_value()) << "the ping is answered after the flood";
    EXPECT_EQ (refusals, 1);
}

} // namespace osc_test
