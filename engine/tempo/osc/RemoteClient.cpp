/*
 * Represents one remote app and joins its transports to the server. The service type picks the
 * transports at construction; connect opens the receiver and then the sender, and what arrives is
 * passed to the server under this client's identifier. With a type that is neither TCP nor UDP
 * there is no transport, and connecting and sending return false.
 */
#include "engine/tempo/osc/RemoteClient.h"

#include "engine/tempo/osc/TransportTcp.h"
#include "engine/tempo/osc/TransportUdpReceiver.h"
#include "engine/tempo/osc/TransportUdpSender.h"

namespace osc
{

namespace remote_client
{

// Incremented before use, so the first client gets 1. Being atomic, it gives clients made on
// different threads different numbers.
std::atomic<int> lastIdentifier { 0 };

bool isTcpType (const juce::String& type) { return Server::RemoteClient::isOfType (type, Server::tcpClientType); }
bool isUdpType (const juce::String& type) { return Server::RemoteClient::isOfType (type, Server::udpClientType); }

int localPortFor (const juce::String& type, const Server::Settings& settings)
{
    if (isTcpType (type))
        return settings.tcpPort;

    return isUdpType (type) ? settings.udpPort : -1;
}

} // namespace remote_client

Server::RemoteClient::RemoteClient (Server& serverToUse, const juce::String& hostToUse, int portToUse, const juce::String& name,
                                    const juce::String& type, const Server::Settings& settings)
    : host (hostToUse), port (portToUse), serviceName (name), serviceType (type),
      localPort (remote_client::localPortFor (type, settings)), identifier (++remote_client::lastIdentifier), server (serverToUse)
{
    if (remote_client::isTcpType (type))
    {
        auto tcp = std::make_unique<TransportTcp> (*this, settings.bindAddress, host);
        // One TCP object serves both ways: receiver owns it and sender only points to it, so
        // sender must not be used once receiver is reset.
        sender = tcp.get();
        receiver = std::move (tcp);
    }
    else if (remote_client::isUdpType (type))
    {
        receiver = std::make_unique<TransportUdpReceiver> (*this, settings.bindAddress, host);
        ownedSender = std::make_unique<TransportUdpSender> (settings.bindAddress);
        sender = ownedSender.get();
    }
}

Server::RemoteClient::~RemoteClient()
{
    // The receiver's threads call this client: they end before its members go.
    receiver.reset();
}

bool Server::RemoteClient::connect()
{
    if (receiver == nullptr || ! receiver->connect (localPort))
        return false;

    // A client is connected both ways or not at all: when the sender fails, the receiver opened
    // above is given up too.
    if (! sender->connect (host, port))
    {
        disconnect();
        return false;
    }

    return true;
}

bool Server::RemoteClient::disconnect()
{
    if (receiver == nullptr)
        return false;

    return sender->disconnect() && receiver->disconnect();
}

bool Server::RemoteClient::isConnected()
{
    return receiver != nullptr && sender->isConnected() && receiver->isConnected();
}

bool Server::RemoteClient::send (const Message& message)
{
    return sender != nullptr && sender->isConnected() && sender->send (message);
}

bool Server::RemoteClient::isOfType (const juce::String& reportedType, const juce::String& type)
{
    // DNS-SD reports types with a closing dot, so "_osc._udp." has to match "_osc._udp".
    return reportedType == type || reportedType == type + ".";
}

int Server::RemoteClient::transportRank (const juce::String& type)
{
    if (type == Discovery::usbType)
        return 1;

    // Any type that is neither USB nor TCP ranks with UDP, at 2.
    return remote_client::isTcpType (type) ? 3 : 2;
}

int Server::RemoteClient::compareElements (RemoteClient* a, RemoteClient* b)
{
    const auto rankA = transportRank (a->serviceType);
    const auto rankB = transportRank (b->serviceType);

    // The lower rank comes first: a UDP client (2) before a TCP one (3).
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;

    return ! a->isConnected() && ! b->isConnected() ? -1 : 0;
}

void Server::RemoteClient::messageReceived (const Message& message)
{
    server.messageReceived (message, identifier);
}

void Server::RemoteClient::connectionEstablished()
{
    server.sendFullStatus (identifier);
}

void Server::RemoteClient::connectionLost()
{
    server.removeClient (host, port);
}

} // namespace osc
