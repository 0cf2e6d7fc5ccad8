#include "engine/tempo/osc/TcpInterprocessConnection.h"

#include "engine/tempo/osc/Codec.h"
#include "engine/tempo/osc/TcpFraming.h"
#include "engine/tempo/osc/TransportTcp.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace osc
{

namespace tcp_connection
{

/** A peer that stops reading must not hold the server thread: a frame not written whole by then
    ends the connection. */
constexpr int sendTimeOutMs = 10000;
/** How often a write waiting for room looks whether its thread is asked to end. */
constexpr int exitCheckMs = 20;

} // namespace tcp_connection

TcpInterprocessConnection::TcpInterprocessConnection (TransportTcp& transportToUse, std::unique_ptr<juce::StreamingSocket> acceptedSocket)
    : juce::Thread ("OSC::TcpConnection"), transport (transportToUse), socket (std::move (acceptedSocket))
{
    setSocketOptions();
    startThread();
}

TcpInterprocessConnection::~TcpInterprocessConnection()
{
    signalThreadShouldExit();
    // Shutting the socket down wakes a read that is waiting for the rest of a frame.
    ::shutdown (socket->getRawSocketHandle(), SHUT_RDWR);
    stopThread (4000);
}

void TcpInterprocessConnection::setSocketOptions()
{
    const int on = 1;
    const auto handle = socket->getRawSocketHandle();
    ::setsockopt (handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
    ::setsockopt (handle, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof (on));
}

bool TcpInterprocessConnection::writeFrame (const juce::MemoryBlock& frame)
{
    if (lost)
        return false;

    if (writeAll (static_cast<const char*> (frame.getData()), frame.getSize()))
        return true;

    // A frame cut short would make the peer read the next one from its middle: the connection
    // ends instead, and the reading thread reports it.
    lost = true;
    ::shutdown (socket->getRawSocketHandle(), SHUT_RDWR);
    return false;
}

bool TcpInterprocessConnection::writeAll (const char* bytes, std::size_t size)
{
    // The reading thread's socket calls may switch the socket to non-blocking mode at any time, so
    // every send is non-blocking and the wait for room is a poll with the remaining time. A peer
    // that hung up gives an error here, never SIGPIPE.
    const auto handle = socket->getRawSocketHandle();
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) tcp_connection::sendTimeOutMs;

    while (size > 0)
    {
        const auto sent = ::send (handle, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);

        if (sent > 0)
        {
            bytes += sent;
            size -= (std::size_t) sent;
            continue;
        }

        if (sent < 0 && errno == EINTR)
            continue;

        if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return false;

        const auto now = juce::Time::getMillisecondCounter();

        // The writer is the server's thread: when the server stops, it gives up on a peer that
        // reads nothing at once, rather than holding whoever stops it until the time-out.
        if (now >= deadline || juce::Thread::currentThreadShouldExit())
            return false;

        pollfd room { handle, POLLOUT, 0 };

        if (::poll (&room, 1, juce::jmin ((int) (deadline - now), tcp_connection::exitCheckMs)) < 0 && errno != EINTR)
            return false;
    }

    return true;
}

bool TcpInterprocessConnection::readExactly (void* destination, std::size_t size)
{
    auto* bytes = static_cast<char*> (destination);

    while (size > 0)
    {
        if (threadShouldExit())
            return false;

        const auto ready = socket->waitUntilReady (true, 100);

        if (ready < 0)
            return false;

        if (ready == 0)
            continue;

        const auto got = socket->read (bytes, (int) size, false);

        if (got <= 0)
            return false;

        bytes += got;
        size -= (std::size_t) got;
    }

    return true;
}

void TcpInterprocessConnection::run()
{
    char header[TcpFraming::headerBytes];
    juce::MemoryBlock payload;

    while (readExactly (header, sizeof (header)))
    {
        const auto length = TcpFraming::readHeader (header);

        if (! length.has_value())
            break;

        payload.setSize (*length);

        if (! readExactly (payload.getData(), payload.getSize()))
            break;

        const auto packet = decodePacket (payload.getData(), payload.getSize());

        if (packet.kind == DecodedPacket::message)
            transport.frameReceived (packet.contents);

        for (const auto& bundled : packet.bundled)
            transport.frameReceived (bundled);
    }

    lost = true;

    if (! threadShouldExit())
        transport.connectionClosed();
}

} // namespace osc
