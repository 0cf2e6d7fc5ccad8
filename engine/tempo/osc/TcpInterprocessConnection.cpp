#include "engine/tempo/osc/TcpInterprocessConnection.h"

#include "engine/tempo/osc/Codec.h"
#include "engine/tempo/osc/TcpFraming.h"
#include "engine/tempo/osc/TransportTcp.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace osc
{

namespace tcp_connection
{

/** A peer that stops reading must not hold the server thread: a blocked send gives up after this. */
constexpr int sendTimeOutSeconds = 10;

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
    const timeval timeOut { tcp_connection::sendTimeOutSeconds, 0 };
    ::setsockopt (handle, SOL_SOCKET, SO_SNDTIMEO, &timeOut, sizeof (timeOut));
}

bool TcpInterprocessConnection::writeFrame (const juce::MemoryBlock& frame)
{
    if (lost)
        return false;

    const auto size = (int) frame.getSize();
    return socket->write (frame.getData(), size) == size;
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
    }

    lost = true;

    if (! threadShouldExit())
        transport.connectionClosed();
}

} // namespace osc
