/*
 * Holds one locally bound socket and the target for its datagrams. Connecting contacts nobody, so
 * its success doesn't show that the remote app is there.
 */
#include "engine/tempo/osc/TransportUdpSender.h"

#include "engine/tempo/osc/Codec.h"

namespace osc
{

TransportUdpSender::TransportUdpSender (const juce::String& bindAddressToUse) : bindAddress (bindAddressToUse) {}

TransportUdpSender::~TransportUdpSender() = default;

bool TransportUdpSender::connect (const juce::String& host, int port)
{
    auto newSocket = std::make_unique<juce::DatagramSocket> (false);

    if (! juce::isPositiveAndBelow (port, 65536) || ! newSocket->bindToPort (0, bindAddress))
    {
        // A failed connect drops the earlier socket too, so send() refuses rather than going on to
        // the old target.
        socket.reset();
        return false;
    }

    socket = std::move (newSocket);
    remoteHost = host;
    remotePort = port;
    return true;
}

bool TransportUdpSender::disconnect()
{
    socket.reset();
    return true;
}

bool TransportUdpSender::isConnected()
{
    return socket != nullptr;
}

bool TransportUdpSender::send (const Message& message)
{
    if (socket == nullptr)
        return false;

    const auto packet = encodeMessage (message);
    // True means the socket took the whole datagram, not that it arrived.
    return socket->write (remoteHost, remotePort, packet.getData(), (int) packet.getSize()) == (int) packet.getSize();
}

} // namespace osc
