// The framed TCP transport against peers that misbehave on real loopback sockets: one that reads
// slowly and one that resets the connection while the server writes to it.

#include "engine/tempo/osc/TransportTcp.h"

#include "tests/engine/osc/OscTestRig.h"
#include "tests/engine/osc/TcpRemoteApp.h"

#include <csignal>
#include <future>

namespace osc_test
{

/** The transport's owner: counts what arrives; can hold the connection's reading thread inside the
    hand-over of a message, as a busy owner does. */
class HoldingOwner : public osc::TransportReceiverOwner
{
public:
    void messageReceived (const osc::Message&) override
    {
        ++received;
        if (holding)
            released.wait();
    }

    void connectionEstablished() override {}
    void connectionLost() override { ++lost; }

    void stopHolding()
    {
        if (holding.exchange (false))
            release.set_value();
    }

    std::atomic<int> received { 0 }, lost { 0 };
    std::atomic<bool> holding { false };

private:
    std::promise<void> release;
    std::shared_future<void> released { release.get_future().share() };
};

/** SIGPIPE's default action (ending the process) for the scope: the test runner ignores it. */
struct DefaultSigpipe
{
    DefaultSigpipe() { previous = std::signal (SIGPIPE, SIG_DFL); }
    ~DefaultSigpipe() { std::signal (SIGPIPE, previous); }
    void (*previous) (int) = nullptr;
};

class TransportTcpRig : public ::testing::Test
{
protected:
    TransportTcpRig()
    {
        listening = transport.connect (port);
    }

    ~TransportTcpRig() override { owner.stopHolding(); }

    /** A peer connected and accepted. */
    std::unique_ptr<TcpRemoteApp> connectPeer (int receiveBufferBytes = 0)
    {
        auto peer = std::make_unique<TcpRemoteApp> (port, "127.0.0.1", receiveBufferBytes);
        EXPECT_TRUE (peer->connected);
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return transport.isConnected(); }, 20000));
        return peer;
    }

    static osc::Message numbered (int i, int textBytes)
    {
        return { "/n", { osc::Argument::int32 (i), osc::Argument::string (juce::String::repeatedString ("x", textBytes)) } };
    }

    HoldingOwner owner;
    const int port = findFreePort();
    osc::TransportTcp transport { owner, "127.0.0.1", "127.0.0.1" };
    bool listening = false;
};

TEST_F (TransportTcpRig, APeerThatReadsSlowlyGetsEveryFrameWhole)
{
    ASSERT_TRUE (listening);
    auto peer = connectPeer (64 * 1024);
    constexpr int frames = 48, textBytes = 128 * 1024;

    // A frame from the peer first: reading it is what the connection's socket calls do all along.
    ASSERT_TRUE (peer->send (numbered (-1, 4)));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return owner.received == 1; }, 20000));

    // More than the socket buffers can ever hold (the sending side's grows to 4 MB at most): the
    // server's writes meet a full buffer again and again.
    std::atomic<int> written { 0 };
    std::thread server ([&] {
        for (int i = 0; i < frames; ++i)
            written += transport.send (numbered (i, textBytes)) ? 1 : 0;
    });

    const auto frameBytes = osc::TcpFraming::frame (osc::encodeMessage (numbered (0, textBytes))).getSize();
    const auto stream = peer->readSlowly (frameBytes * frames, 64 * 1024);
    server.join();

    EXPECT_EQ (written.load(), frames);
    ASSERT_EQ (stream.getSize(), frameBytes * frames);
    for (int i = 0; i < frames; ++i)
    {
        const auto* frame = static_cast<const char*> (stream.getData()) + frameBytes * (size_t) i;
        ASSERT_EQ (osc::TcpFraming::readHeader (frame), std::optional<std::uint32_t> ((std::uint32_t) (frameBytes - 8))) << i;
        const auto packet = osc::decodePacket (frame + 8, frameBytes - 8);
        ASSERT_EQ (packet.kind, osc::DecodedPacket::message) << i;
        EXPECT_EQ (packet.contents.arguments.front().intValue, i);
    }
}

TEST_F (TransportTcpRig, WritingToAPeerThatResetFailsWithoutSigpipe)
{
    ASSERT_TRUE (listening);
    const DefaultSigpipe sigpipeEndsTheProcess;
    auto peer = connectPeer();

    // The connection's reading thread is kept busy, so the reset is met by a write first.
    owner.holding = true;
    ASSERT_TRUE (peer->send (numbered (0, 4)));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return owner.received == 1; }, 20000));
    peer->reset();

    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! transport.send (numbered (1, 60000)); }, 20000));
    EXPECT_FALSE (transport.send (numbered (2, 4)));
    EXPECT_FALSE (transport.send (numbered (3, 4)));

    owner.stopHolding();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return owner.lost == 1; }, 20000));
    EXPECT_FALSE (transport.isConnected());
}

} // namespace osc_test
