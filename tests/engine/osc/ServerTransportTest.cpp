// The server against remote apps over real loopback sockets: liblo's own tools over UDP, a framed TCP
// client, strangers off the allow-list and broken packets.

#include "tests/engine/osc/OscTestRig.h"
#include "tests/engine/osc/OscBundles.h"
#include "tests/engine/osc/TcpRemoteApp.h"
#include "tests/support/StallMeter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace osc_test
{

/** oscdump listening on a UDP port, its output collected by a reader thread. */
class OscDump
{
public:
    // With -L oscdump writes out each line at once, though its output is a pipe; otherwise lines
    // could sit in its buffer until it ends. The thread starts in the body, when the mutex and the
    // output it uses have been constructed.
    explicit OscDump (int portToUse) : port (portToUse)
    {
        started = process.start (juce::StringArray { "oscdump", "-L", juce::String (port) }, juce::ChildProcess::wantStdOut);

        if (started)
            reader = std::thread ([this] {
                // One byte at a time: a larger read waits until it is filled.
                for (char byte; process.readProcessOutput (&byte, 1) == 1;)
                {
                    const std::scoped_lock lock (mutex);
                    // The cast through unsigned char keeps bytes above 127 positive: 0xE9 becomes
                    // character 233. Each byte becomes one character, with no UTF-8 decoding.
                    output += juce::String::charToString ((juce::juce_wchar) (unsigned char) byte);
                }
            });
    }

    ~OscDump()
    {
        // Killing the process comes first, as it ends the output and with it the reader's blocking
        // read; joining first would wait forever. If the start failed there is no thread to join.
        process.kill();

        if (reader.joinable())
            reader.join();
    }

    // A datagram sent before the tool has bound its port is lost, so tests wait for this first.
    bool isListening() const { return isUdpPortBound (port); }

    // Looks for the text anywhere in the output so far, so a line that came before the call counts
    // too. The lock is taken anew for each look, which lets the reader append in between.
    bool waitForLine (const juce::String& line)
    {
        return test_support::runMessageLoopUntil ([&] {
            const std::scoped_lock lock (mutex);
            return output.contains (line);
        }, 20000);
    }

    // Returns a copy made under the lock, as the reader may still be appending.
    juce::String getOutput()
    {
        const std::scoped_lock lock (mutex);
        return output;
    }

    bool started = false;

private:
    const int port;
    juce::ChildProcess process;
    std::thread reader;
    std::mutex mutex;
    juce::String output;
};

// Takes the address, the type letters and then the values, as oscsend does on its command line. It
// returns once the tool has exited, so consecutive calls send in their order; a failed start, a
// time-out or a non-zero exit code gives false.
bool oscsend (int port, const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    juce::StringArray command { "oscsend", "127.0.0.1", juce::String (port) };
    command.addArray (arguments);
    return process.start (command, 0) && process.waitForProcessToFinish (20000) && process.getExitCode() == 0;
}

using ServerOverUdp = ServerRig;

TEST_F (ServerOverUdp, LibloToolsSubscribeSetAndReceiveStates)
{
    const auto dumpPort = findFreePort();
    OscDump dump (dumpPort);
    ASSERT_TRUE (dump.started) << "oscdump (liblo-tools) is needed";
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return dump.isListening(); }, 20000));

    ASSERT_TRUE (server().start());
    ASSERT_TRUE (server().addClient ("127.0.0.1", dumpPort, "tool", udpType));
    settleFullStatus();

    // Every oscsend is a process with a socket of its own, not the port registered above, yet its
    // subscription serves the client at dumpPort.
    ASSERT_TRUE (oscsend (settings.udpPort, { "/neededCommands", "s", "Remote.Level,Remote.Count" }));
    ASSERT_TRUE (oscsend (settings.udpPort, { "/Remote.Level", "f", "0.75" }));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return juce::approximatelyEqual (remote.levelValue, 0.75); }, 20000));

    // The tool's own value does not come back; a change from elsewhere does.
    remote.setLevel (0.25);
    remote.setCount (3);
    // oscdump prints a float with six decimals, hence 0.250000 for 0.25.
    EXPECT_TRUE (dump.waitForLine ("/Remote.Level f 0.250000")) << dump.getOutput();
    EXPECT_TRUE (dump.waitForLine ("/Remote.Count i 3")) << dump.getOutput();
}

TEST_F (ServerOverUdp, StrangersAndBrokenPacketsAreIgnored)
{
    UdpRemoteApp app;
    UdpRemoteApp stranger ("127.0.0.2");
    ASSERT_TRUE (server().start());
    ASSERT_TRUE (server().addClient ("127.0.0.1", app.getPort(), "app", udpType));
    EXPECT_FALSE (server().addClient ("127.0.0.2", stranger.getPort(), "stranger", udpType)) << "not on the allow-list";

    // The 66 differs from every accepted value, so it would show in the count if it got through.
    stranger.send (message ("/Remote.Count", { osc::Argument::int32 (66) }), settings.udpPort);
    app.sendRaw (juce::MemoryBlock ("/Remote.Count\0\0\0,i\0\0\0\0", 20), settings.udpPort); // argument missing
    // 60000 zero bytes fit into one datagram but start neither an address nor a bundle.
    app.sendRaw (juce::MemoryBlock (60000, true), settings.udpPort);
    app.send (message ("/Remote.Count", { osc::Argument::int32 (5) }), settings.udpPort);

    // Datagrams are handled in order: once 5 is set, the earlier ones have been dropped.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return remote.countValue == 5; }, 20000));
    // Lets whatever is still posted run before the second look, so a late change of the count
    // would be noticed.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (remote.countValue, 5);

    // A bundle in a datagram is applied as its messages would be.
    app.sendRaw (encodeBundle (osc::Message::immediately, { osc::encodeMessage (message ("/Remote.On", { osc::Argument::int32 (1) })) }), settings.udpPort);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return remote.onValue; }, 20000));
}

using ServerOverTcp = ServerRig;

TEST_F (ServerOverTcp, AFramedClientSubscribesSetsAndReceivesStates)
{
    ASSERT_TRUE (server().start());
    // The app connects to the server from a port the system picks, so the port given here is not
    // the one it uses.
    ASSERT_TRUE (server().addClient ("127.0.0.1", 1, "app", tcpType));
    settleFullStatus();

    TcpRemoteApp app (settings.tcpPort);
    ASSERT_TRUE (app.connected);
    ASSERT_TRUE (app.send (message ("/neededCommands", { osc::Argument::string ("Remote.Level,Remote.On") })));
    ASSERT_TRUE (app.send (message ("/Remote.On", { osc::Argument::int32 (1) })));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return remote.onValue; }, 20000));

    // A second connection of the same app receives every frame too.
    TcpRemoteApp second (settings.tcpPort);
    ASSERT_TRUE (second.connected);
    ASSERT_TRUE (second.send (message ("/ping", { osc::Argument::string ("second") })));
    // The pong is the app's first frame, so its own /Remote.On was not echoed. It also shows that
    // the server has taken on the second connection before the level changes.
    auto pong = app.receive();
    ASSERT_TRUE (pong.has_value());
    EXPECT_EQ (*pong, message ("/pong", { osc::Argument::string ("second") }));
    EXPECT_EQ (second.receive(), pong);

    remote.setLevel (0.5);
    EXPECT_EQ (app.receive(), message ("/Remote.Level", { osc::Argument::float32 (0.5f) }));
    EXPECT_EQ (second.receive(), message ("/Remote.Level", { osc::Argument::float32 (0.5f) }));
}

TEST_F (ServerOverTcp, StrangersAreRefused)
{
    ASSERT_TRUE (server().start());
    ASSERT_TRUE (server().addClient ("127.0.0.1", 1, "app", tcpType));

    TcpRemoteApp stranger (settings.tcpPort, "127.0.0.2");
    // The system completes the connection before the server has judged the address, so a refusal
    // shows only as the close that follows.
    ASSERT_TRUE (stranger.connected);
    // The result is not checked, as the server may already have closed the connection.
    stranger.send (message ("/Remote.Count", { osc::Argument::int32 (66) }));
    EXPECT_TRUE (stranger.isClosedByServer());
    EXPECT_EQ (remote.countValue, 0);
}

TEST_F (ServerOverTcp, AHugeFrameEndsTheConnectionWithoutAllocating)
{
    ASSERT_TRUE (server().start());
    ASSERT_TRUE (server().addClient ("127.0.0.1", 1, "app", tcpType));

    TcpRemoteApp app (settings.tcpPort);
    ASSERT_TRUE (app.connected);
    const unsigned char twoGiB[] = { 0x2C, 0x9E, 0xB4, 0xF2, 0x00, 0x00, 0x00, 0x80 };
    // Only the header is sent and no payload follows, so it is the announced length alone that
    // ends the connection.
    ASSERT_TRUE (app.sendRaw (juce::MemoryBlock (twoGiB, sizeof (twoGiB))));

    // The lost connection removes the client, as a closed one does.
    EXPECT_TRUE (app.isClosedByServer());
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return server().getNumClients() == 0; }, 20000));
}

TEST_F (ServerOverTcp, BundlesAreAppliedAtTheirTimeAndMalformedFramesDroppedWithTheConnectionKept)
{
    ASSERT_TRUE (server().start());
    ASSERT_TRUE (server().addClient ("127.0.0.1", 1, "app", tcpType));

    TcpRemoteApp app (settings.tcpPort);
    ASSERT_TRUE (app.connected);
    const auto count = [] (int value) { return osc::encodeMessage (message ("/Remote.Count", { osc::Argument::int32 (value) })); };
    const auto on = osc::encodeMessage (message ("/Remote.On", { osc::Argument::int32 (1) }));

    // Both messages travel in one bundle and one frame, and both must take effect.
    ASSERT_TRUE (app.sendRaw (osc::TcpFraming::frame (encodeBundle (osc::Message::immediately, { on, count (5) }))));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return remote.onValue && remote.countValue == 5; }, 20000));

    // A bundle for later waits for its time; what comes meanwhile is applied at once.
    const auto due = juce::Time::currentTimeMillis() + 4000;
    ASSERT_TRUE (app.sendRaw (osc::TcpFraming::frame (encodeBundle (timeTagAt (due), { count (7) }))));
    // A whole message in form, but with a type tag, q, that OSC does not define.
    ASSERT_TRUE (app.sendRaw (osc::TcpFraming::frame (juce::MemoryBlock ("/x\0\0,q\0\0", 8))));
    // The bundle announces an element of 7 bytes and ends right there.
    ASSERT_TRUE (app.sendRaw (osc::TcpFraming::frame (juce::MemoryBlock ("#bundle\0\0\0\0\0\0\0\0\1\0\0\0\7", 20))));
    // Sent on the same connection after the malformed frames, so its arrival shows that they did
    // not end it.
    ASSERT_TRUE (app.send (message ("/Remote.Count", { osc::Argument::int32 (8) })));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return remote.countValue == 8; }, 20000));

    // The order 8, then 7 proves the delay: had the bundle been applied on arrival, 8 would have
    // come last and 7 would never be seen here.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return remote.countValue == 7; }, 20000));
    EXPECT_GE (juce::Time::currentTimeMillis(), due);
}

TEST_F (ServerOverTcp, StoppingNeverWaitsForAPeerThatReadsNothing)
{
    ASSERT_TRUE (server().start());
    ASSERT_TRUE (server().addClient ("127.0.0.1", 1, "app", tcpType));
    settleFullStatus();

    TcpRemoteApp app (settings.tcpPort, "127.0.0.1", 4096);
    ASSERT_TRUE (app.connected);
    // The answered ping shows that the server has accepted the connection before the flood starts.
    ASSERT_TRUE (app.send (message ("/ping", { osc::Argument::string ("app") })));
    ASSERT_TRUE (app.receive().has_value());

    // Far more than both socket buffers hold, and the app reads no more: the server thread is
    // left waiting for room.
    const auto text = juce::String::repeatedString ("x", 64 * 1024);

    // 256 strings of 64 KiB make 16 MiB, each under a name of its own.
    for (int i = 0; i < 256; ++i)
        server().sendString ("Big" + juce::String (i), text, -1);

    // Unread bytes in the app's small buffer show that the server has begun to write, so stop()
    // meets a transfer under way.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return app.getUnreadBytes() >= 2048; }, 20000));

    // The meter has to run before stop() is called: if stopping waited for the peer, this thread's
    // message loop would stand still and the gap would show it.
    test_support::StallMeter meter (10);
    server().stop();
    // Waits until a gap has been measured at all; without that the limit below would be met by a
    // reading of 0.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return meter.getLongestGapMs() > 0.0; }, 20000));
    EXPECT_LT (meter.getLongestGapMs(), test_support::promptMs);
    EXPECT_EQ (server().getNumClients(), 0);
}

} // namespace osc_test
