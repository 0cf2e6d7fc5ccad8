/*
 * Drives a running ScriptDebugServer over local sockets, with DebugClientSocket in the part of the
 * debugging front end. The server's callbacks write into a record that the tests read from their
 * own thread, so the record is guarded by a lock and the tests wait on a condition variable
 * instead of sleeping. On this base the tests follow a connection from discovery and upgrade
 * through messages, pings and close codes to its replacement by a newer client, its deadlines and
 * the stop of the server.
 */
#include "maquillage/scripting/ScriptDebugServer.h"
#include "tests/maquillage/scripting/DebugClientSocket.h"
#include "tests/support/Sanitizers.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

using debug_client_socket::DebugClientSocket;

namespace script_debug_server_test
{

/** A server on a free port whose client's messages are recorded (and echoed when asked). */
class DebugServer : public ::testing::Test
{
protected:
    maquillage::ScriptDebugServer::Callbacks recordingCallbacks()
    {
        maquillage::ScriptDebugServer::Callbacks callbacks;
        callbacks.opened = [this] (int client) { record (client, "opened"); };
        // The message is recorded before it is echoed, so a test that has read the echo can rely
        // on the record.
        callbacks.received = [this] (int client, std::string message) {
            record (client, message);

            if (echo)
                server.send (client, "echo " + message);
        };
        callbacks.closed = [this] (int client) { record (client, "closed"); };
        return callbacks;
    }

    // Port 0 lets the system pick a free port, so tests running side by side do not collide. A
    // failed start ends the test before its body runs.
    void SetUp() override { ASSERT_TRUE (server.start (0)) << server.getError(); }

    void record (int client, const std::string& what)
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            lastClient = client;
            seen.push_back (what);
        }
        // Notified after the lock is released, so that a woken test can take it at once.
        changed.notify_all();
    }

    // Gives the client of the latest event of any kind, "closed" included. When one client
    // replaces another, this is the new one as long as the old one's "closed" was recorded first.
    int latestClient()
    {
        std::lock_guard<std::mutex> guard (lock);
        return lastClient;
    }

    long timesSeen (const std::string& what)
    {
        std::lock_guard<std::mutex> guard (lock);
        return std::count (seen.begin(), seen.end(), what);
    }

    // Searches the whole record, so an event that came before the call counts as well, and waiting
    // for a second "opened" returns at once. Answers false after 30 seconds.
    bool waitFor (const std::string& what)
    {
        std::unique_lock<std::mutex> guard (lock);
        return changed.wait_for (guard, std::chrono::seconds (30), [&] {
            return std::find (seen.begin(), seen.end(), what) != seen.end();
        });
    }

    juce::String path() const { return server.getWebSocketUrl().fromLastOccurrenceOf ("/", true, false); }

    /** A client upgraded on the target's path. */
    std::unique_ptr<DebugClientSocket> connect()
    {
        // A failed upgrade is reported but the client is returned all the same, since a function
        // with a result cannot use ASSERT.
        auto client = std::make_unique<DebugClientSocket> (server.getPort());
        EXPECT_EQ (101, client->upgrade (path(), server.getPort())) << client->reply;
        return client;
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> seen;
    int lastClient = 0;
    std::atomic<bool> echo { false };
    // Declared last, so it is built after the record and destroyed before it: callbacks that still
    // run while the server shuts down find the lock and the list alive.
    maquillage::ScriptDebugServer server { recordingCallbacks(), "Test 1.0" };
};

TEST_F (DebugServer, ServesDiscoveryAndCarriesMessagesBothWays)
{
    DebugClientSocket http (server.getPort());
    EXPECT_EQ (200, http.request ("GET /json/list HTTP/1.1\r\nHost: localhost:" + std::to_string (server.getPort()) + "\r\n\r\n"));
    EXPECT_NE (std::string::npos, http.reply.find (server.getWebSocketUrl().toStdString()));
    // The server ends the connection after a discovery reply.
    EXPECT_TRUE (http.waitForEnd());

    // Switched on before the client connects, because its first message arrives together with the
    // request.
    echo = true;
    DebugClientSocket client (server.getPort());
    // The first message follows the request in the same packet.
    EXPECT_EQ (101, client.upgrade (path(), server.getPort(), {}, DebugClientSocket::frame (0x1, "{\"id\":1}")));
    EXPECT_TRUE (client.readUntil ("echo {\"id\":1}"));

    // A ping (0x9) has to come back as a pong (0xa) with the same payload.
    client.sendBytes (DebugClientSocket::frame (0x9, "ping?"));
    std::string payload;
    EXPECT_EQ (0xa, client.readFrame (payload));
    EXPECT_EQ ("ping?", payload);

    // A close frame (0x8) whose two bytes are the code, high byte first: 0x03e8 is 1000, a normal
    // end. The server answers with the same code and then ends the connection.
    client.sendBytes (DebugClientSocket::frame (0x8, std::string ("\x03\xe8", 2)));
    EXPECT_EQ (0x8, client.readFrame (payload));
    EXPECT_EQ (std::string ("\x03\xe8", 2), payload);
    EXPECT_TRUE (waitFor ("closed"));
    EXPECT_TRUE (client.waitForEnd());
}

TEST_F (DebugServer, HostilePeersAreClosedWithTheRightCode)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string closePayload;
    };

    auto unmasked = DebugClientSocket::frame (0x1, "{}");
    // The top bit of the second byte is the mask flag. For "{}", of length 2, the byte goes from
    // 0x82 to 0x02, and the server must refuse a client frame without a mask.
    unmasked[1] = (char) (unmasked[1] & 0x7f);
    // The expected codes are 0x03ef = 1007 for text that is not UTF-8, 0x03ea = 1002 for a broken
    // protocol and 0x03f1 = 1009 for a message too big. In the size case 0xff stands for the mask
    // bit plus 127, which announces an eight-byte length. No payload follows, so the server has to
    // refuse on the announced length alone.
    const Case cases[] = {
        { "overlong UTF-8", DebugClientSocket::frame (0x1, "{\"x\":\"\xc0\xaf\"}"), std::string ("\x03\xef", 2) },
        { "unmasked frame", unmasked, std::string ("\x03\xea", 2) },
        { "a size of 2^62", std::string ("\x81\xff\x40\x00\x00\x00\x00\x00\x00\x00", 10), std::string ("\x03\xf1", 2) },
        { "junk", "\x16\x03\x01\x02\x00 hello", std::string ("\x03\xea", 2) },
    };

    for (auto& c : cases)
    {
        // A new client for each row, since the server closes the previous one.
        auto client = connect();
        client->sendBytes (c.bytes);
        std::string payload;
        EXPECT_EQ (0x8, client->readFrame (payload)) << c.what;
        EXPECT_EQ (c.closePayload, payload) << c.what;
        EXPECT_TRUE (client->waitForEnd()) << c.what;
    }

    // "{}" was the payload of the unmasked frame; it must not have reached the callback.
    EXPECT_EQ (0, timesSeen ("{}"));
}

TEST_F (DebugServer, TheNewestClientTakesThePlaceAndIdleSocketsLockNobodyOut)
{
    // Every place held by a local process that connects and says nothing, or half a request.
    std::vector<std::unique_ptr<DebugClientSocket>> idle;

    // Each head lacks its closing blank line, so the server keeps waiting for the rest and all its
    // places are taken.
    for (std::size_t i = 0; i < maquillage::ScriptDebugServer::maxConnections; ++i)
    {
        idle.push_back (std::make_unique<DebugClientSocket> (server.getPort()));
        idle.back()->sendBytes ("GET /json/list HTTP/1.1\r\nHost: 127.0.0.1");
    }

    auto first = connect();
    EXPECT_TRUE (waitFor ("opened"));
    const auto firstClient = latestClient();
    EXPECT_TRUE (idle.front()->waitForEnd()); // the one that waited longest made room

    auto second = connect();
    std::string payload;
    // The server tells the first client to go with 0x03e9 = 1001 and then ends its connection.
    EXPECT_EQ (0x8, first->readFrame (payload));
    EXPECT_EQ (std::string ("\x03\xe9", 2), payload);
    EXPECT_TRUE (first->waitForEnd());
    EXPECT_NE (firstClient, latestClient());
    // The idle sockets were not upgraded, so they appear in neither count: two clients opened, one
    // closed.
    EXPECT_EQ (2, timesSeen ("opened"));
    EXPECT_EQ (1, timesSeen ("closed"));

    echo = true;
    second->sendText ("still here");
    EXPECT_TRUE (second->readUntil ("echo still here"));
}

TEST (DebugServerDeadlines, ASilentClientIsPingedAndClosedAndOneThatAnswersStays)
{
    // Atomic because the callback and the test run on different threads, and declared before the
    // server so that it outlives it.
    std::atomic<int> closed { 0 };
    maquillage::ScriptDebugServer::Callbacks callbacks;
    callbacks.opened = [] (int) {};
    callbacks.received = [] (int, std::string) {};
    callbacks.closed = [&closed] (int) { ++closed; };
    // Short, so that the test is quick, yet long enough for this thread to answer each ping on a
    // loaded machine running a sanitizer build.
    const std::chrono::milliseconds deadline (test_support::underSanitizer ? 3000 : 1000);
    maquillage::ScriptDebugServer::Deadlines deadlines;
    deadlines.request = deadline;
    deadlines.idle = deadline;
    deadlines.answer = deadline;
    maquillage::ScriptDebugServer server (callbacks, "Test 1.0", deadlines);
    ASSERT_TRUE (server.start (0)) << server.getError();
    const auto path = server.getWebSocketUrl().fromLastOccurrenceOf ("/", true, false);

    // Sends nothing at all, so the request deadline ends it. As it was not upgraded, it does not
    // add to the closed count.
    DebugClientSocket silentRequest (server.getPort());
    EXPECT_TRUE (silentRequest.waitForEnd());

    DebugClientSocket answering (server.getPort());
    ASSERT_EQ (101, answering.upgrade (path, server.getPort()));
    std::string payload;

    // Three pings answered with their own payload keep the client connected past several
    // deadlines.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ (0x9, answering.readFrame (payload)) << i;
        answering.sendBytes (DebugClientSocket::frame (0xa, payload));
    }

    EXPECT_EQ (0, closed.load());
    // The fourth ping is left unanswered, so the answer deadline closes this client and the count
    // goes from 0 to 1.
    EXPECT_EQ (0x9, answering.readFrame (payload));
    EXPECT_TRUE (answering.waitForEnd());
    EXPECT_EQ (1, closed.load());
}

TEST_F (DebugServer, AClientLeavingWhileMessagesFlowAndTheServerStoppingWithAClient)
{
    auto client = connect();
    ASSERT_TRUE (waitFor ("opened"));
    const auto id = latestClient();

    std::atomic<bool> stop { false };
    // Keeps sending to the same id even after its client has gone, so the departure and the next
    // connection happen under load.
    std::thread sender ([&] {
        while (! stop.load())
            server.send (id, std::string (1000, 'm'));
    });

    std::string payload;
    // One frame read shows that messages are flowing before the client leaves.
    EXPECT_EQ (0x1, client->readFrame (payload));
    client->close();
    EXPECT_TRUE (waitFor ("closed"));

    auto next = connect();
    EXPECT_TRUE (next->isConnected());
    stop = true;
    sender.join();

    // The old client's messages never reach the new one.
    server.send (id, "stale");
    server.send (latestClient(), "fresh");
    EXPECT_EQ (0x1, next->readFrame (payload));
    // The first frame the new client reads is "fresh", so neither "stale" nor the long 'm'
    // messages, all sent to the old id, came through.
    EXPECT_EQ ("fresh", payload);

    server.stop();
    EXPECT_TRUE (next->waitForEnd());
    // A stopped server reports port 0.
    EXPECT_EQ (0, server.getPort());
}

TEST (DebugServerPort, AnOccupiedPortIsReported)
{
    // Empty callbacks are enough, as nobody connects.
    maquillage::ScriptDebugServer first ({}, "a"), second ({}, "b");
    ASSERT_TRUE (first.start (0));
    EXPECT_FALSE (second.start (first.getPort()));
    EXPECT_TRUE (second.getError().contains (juce::String (first.getPort())));
}

} // namespace script_debug_server_test
