// Starting, clients joining and leaving, the allow-list and the engine's listener.

#include "engine/tempo/osc/Osc.h"

#include "tests/engine/osc/OscTestRig.h"

namespace osc_test
{

// Turns each callback into a line of text, so a test can compare what was reported and in which
// order. There is no lock: the tests read the events straight after a server call, without running
// the message loop, and so rely on callbacks arriving within that call.
class RecordingListener : public osc::Server::ServerListener
{
public:
    void serverStarted() override { events.add ("started"); }
    void serverStopped() override { events.add ("stopped"); }
    void clientCountChanged (int count) override { events.add ("count " + juce::String (count)); }
    void clientAwaitingApproval (const juce::String& host, int port, const juce::String& name) override { events.add ("awaiting " + host + " " + name); }
    void allowedSendersChanged (const juce::StringArray& allowed) override { events.add ("allowed " + allowed.joinIntoString (",")); }

    // Empties the record as well, so each comparison covers only what happened since the previous
    // one.
    juce::StringArray take()
    {
        auto taken = events;
        events.clear();
        return taken;
    }

    juce::StringArray events;
};

// Makes a real connection, which closes again when the probe goes out of scope.
bool isTcpPortListening (int port)
{
    juce::StreamingSocket probe;
    return probe.connect ("127.0.0.1", port, 2000);
}

using ServerLifecycle = ServerRig;

TEST_F (ServerLifecycle, TheServiceIsOffByDefault)
{
    // The rig has already enabled the service, so the defaults must be put back before start() can
    // be expected to refuse.
    server().setSettings ({});
    EXPECT_FALSE (server().start());
    EXPECT_FALSE (server().isStarted());

    const osc::Server::Settings defaults;
    EXPECT_EQ (defaults.bindAddress, "127.0.0.1");
    EXPECT_TRUE (defaults.allowedSenders.isEmpty());
}

TEST_F (ServerLifecycle, ListenersLearnTheStateWhenTheyJoin)
{
    RecordingListener first, second;
    server().addListener (&first);
    EXPECT_EQ (first.take(), juce::StringArray ({ "stopped", "count 0" }));

    server().addListener (&second);
    // A joining listener makes the server repeat its state to those already there, so listeners
    // must cope with repeats.
    EXPECT_EQ (first.take(), juce::StringArray ({ "stopped", "count 0" }));
    EXPECT_EQ (second.take(), juce::StringArray ({ "stopped", "count 0" }));

    ASSERT_TRUE (server().start());
    EXPECT_EQ (first.take(), juce::StringArray ({ "started" }));
    EXPECT_EQ (second.take(), juce::StringArray ({ "started" }));

    server().removeListener (&second);
    server().stop();
    // On the way down the count comes before the stop.
    EXPECT_EQ (first.take(), juce::StringArray ({ "count 0", "stopped" }));
    EXPECT_TRUE (second.take().isEmpty());
    // The listener is a local, while the server lives until the rig is destroyed, so it has to be
    // removed here.
    server().removeListener (&first);
}

TEST_F (ServerLifecycle, OnlyAllowedHostsJoinAndADiscoveredOneWaitsForTheUser)
{
    RecordingListener listener;
    server().addListener (&listener);
    listener.take();
    ASSERT_TRUE (server().start());
    listener.take();

    // Adding a host that is not allowed just fails, whereas offering it also reports it as
    // awaiting. The second identical offer reports nothing more, hence the single event below.
    EXPECT_FALSE (server().addClient ("127.0.0.3", 7000, "app", udpType));
    EXPECT_FALSE (server().offerClient ("127.0.0.3", 7000, "app", udpType));
    EXPECT_FALSE (server().offerClient ("127.0.0.3", 7000, "app", udpType));
    EXPECT_EQ (listener.take(), juce::StringArray ({ "awaiting 127.0.0.3 app" }));
    EXPECT_EQ (server().getNumClients(), 0);

    // Host and port must both match a waiting offer: 7001 was never offered.
    EXPECT_FALSE (server().acceptClient ("127.0.0.3", 7001)) << "nothing awaits there";
    EXPECT_TRUE (server().acceptClient ("127.0.0.3", 7000));
    // Accepting puts the host on the allow-list before the client is counted.
    EXPECT_EQ (listener.take(), juce::StringArray ({ "allowed 127.0.0.1,127.0.0.3", "count 1" }));
    EXPECT_TRUE (server().getSettings().allowedSenders.contains ("127.0.0.3"));

    // With its host now allowed, an offer joins at once, even beside the client on port 7000. That
    // is why adding port 7002 again fails.
    EXPECT_TRUE (server().offerClient ("127.0.0.3", 7002, "app", udpType)) << "now allowed";
    EXPECT_FALSE (server().addClient ("127.0.0.3", 7002, "app", udpType)) << "same host and port";
    EXPECT_EQ (server().getClientDescriptions()[0], "app(127.0.0.3:7000) - " + juce::String (udpType));
    server().removeListener (&listener);
}

// One transport is open at a time. The TCP port listens while there are only TCP clients, closes
// when a UDP client joins and opens again when the last UDP client leaves. The checks do not wait,
// so each switch must be complete when addClient or removeClient returns.
TEST_F (ServerLifecycle, UdpClientsComeBeforeTcpClients)
{
    ASSERT_TRUE (server().start());
    ASSERT_TRUE (server().addClient ("127.0.0.1", 7000, "tcp app", tcpType));
    EXPECT_TRUE (isTcpPortListening (settings.tcpPort));

    ASSERT_TRUE (server().addClient ("127.0.0.1", 7001, "udp app", udpType));
    EXPECT_TRUE (isUdpPortBound (settings.udpPort));
    EXPECT_FALSE (isTcpPortListening (settings.tcpPort));

    ASSERT_TRUE (server().removeClient ("127.0.0.1", 7001));
    EXPECT_FALSE (server().removeClient ("127.0.0.1", 7001));
    EXPECT_FALSE (isUdpPortBound (settings.udpPort));
    EXPECT_TRUE (isTcpPortListening (settings.tcpPort));
}

TEST_F (ServerLifecycle, TheEngineListenerCountsClients)
{
    // The test never registers this listener with the server, yet its count must follow. Being a
    // local, it is gone before the rig deletes the server.
    marlowfen_engine::Osc engineListener;
    EXPECT_EQ (engineListener.getClientCount(), 0);
    ASSERT_TRUE (server().start());
    ASSERT_TRUE (server().addClient ("127.0.0.1", 7000, "app", udpType));
    EXPECT_EQ (engineListener.getClientCount(), 1);
}

TEST_F (ServerLifecycle, AQueuedValueIsReplacedButEveryTriggerStays)
{
    UdpRemoteApp app;
    ASSERT_TRUE (server().addClient ("127.0.0.1", app.getPort(), "app", udpType));

    // The server thread runs from the start: until then everything queues.
    server().postMessage ("k", message ("/k", { osc::Argument::int32 (1) }), 1, -1);
    // The "t" posts pass {} where the "k" posts pass a number, and neither of them replaces the
    // other.
    server().postMessage ("t", message ("/t"), {}, -1);
    server().postMessage ("k", message ("/k", { osc::Argument::int32 (2) }), 2, -1);
    server().postMessage ("t", message ("/t"), {}, -1);
    ASSERT_TRUE (server().start());

    // The queue held k=1, t, k=2, t. The newer "k" removes the older and takes its own place in
    // the order instead of the old one, which leaves t, k=2, t.
    EXPECT_EQ (app.receive(), message ("/t"));
    EXPECT_EQ (app.receive(), message ("/k", { osc::Argument::int32 (2) }));
    EXPECT_EQ (app.receive(), message ("/t"));
    EXPECT_TRUE (app.receiveAllFor (100).empty());
}

TEST_F (ServerLifecycle, KeysHashByCodePoint)
{
    EXPECT_EQ (osc::Server::hashKey (""), 0u);
    // Each step multiplies the hash so far by 31 and adds the next code point: 31 * 97 + 98 =
    // 3105.
    EXPECT_EQ (osc::Server::hashKey ("ab"), 31u * 'a' + 'b');
    // The two UTF-8 bytes form one code point, 233; hashing them as bytes would give 31 * 195 +
    // 169 = 6214.
    EXPECT_EQ (osc::Server::hashKey (juce::String::fromUTF8 ("\xc3\xa9")), 0xE9u) << "code points, not bytes";
}

} // namespace osc_test
