/*
 * Binds a datagram socket and reads it on its own thread, one datagram at a time. Each one from
 * the allowed sender is decoded, and its single message or its bundled ones go to the owner on
 * that same thread. Connecting again and destruction both go through disconnect(), which ends the
 * thread before freeing the socket it reads.
 */
#include "engine/tempo/osc/TransportUdpReceiver.h"

#include "engine/tempo/osc/Codec.h"

namespace osc
{

namespace udp_receiver
{

/** Larger than any datagram: a longer one is cut and so fails to decode. */
constexpr int maxDatagramBytes = 65536;

} // namespace udp_receiver

TransportUdpReceiver::TransportUdpReceiver (TransportReceiverOwner& ownerToUse, const juce::String& bindAddressToUse,
                                            const juce::String& allowedSenderToUse)
    : juce::Thread ("OSC::UdpReceiver"), owner (ownerToUse), bindAddress (bindAddressToUse), allowedSender (allowedSenderToUse)
{
}

TransportUdpReceiver::~TransportUdpReceiver()
{
    disconnect();
}

bool TransportUdpReceiver::connect (int localPort)
{
    disconnect();
    auto newSocket = std::make_unique<juce::DatagramSocket> (false);

    // By now the earlier socket is closed, so a failure here leaves the receiver disconnected.
    if (! juce::isPositiveAndBelow (localPort, 65536) || ! newSocket->bindToPort (localPort, bindAddress))
        return false;

    socket = std::move (newSocket);
    connected = true;
    startThread();
    return true;
}

bool TransportUdpReceiver::disconnect()
{
    signalThreadShouldExit();
    stopThread (4000);
    socket.reset();
    connected = false;
    return true;
}

bool TransportUdpReceiver::isConnected()
{
    return connected;
}

void TransportUdpReceiver::run()
{
    juce::HeapBlock<char> buffer (udp_receiver::maxDatagramBytes);

    while (! threadShouldExit())
    {
        // Waking every 100 ms keeps the thread's exit well inside the 4000 ms that disconnect()
        // allows.
        if (socket->waitUntilReady (true, 100) <= 0)
            continue;

        juce::String senderAddress;
        int senderPort = 0;
        const auto size = socket->read (buffer, udp_receiver::maxDatagramBytes, false, senderAddress, senderPort);

        // The addresses are compared as text, so a host name in allowedSender would not match.
        if (size <= 0 || senderAddress != allowedSender)
            continue;

        const auto packet = decodePacket (buffer, (std::size_t) size);

        if (packet.kind == DecodedPacket::message)
            owner.messageReceived (packet.contents);

        for (const auto& bundled : packet.bundled)
            owner.messageReceived (bundled);
    }
}

} // namespace osc
