#pragma once

#include "engine/tempo/osc/Server.h"
#include "engine/tempo/osc/TransportReceiver.h"
#include "engine/tempo/osc/TransportReceiverOwner.h"
#include "engine/tempo/osc/TransportSender.h"

#include <memory>

namespace osc
{

/** One remote app that the server talks to, with the transports of its service type: UDP (listening on
    the UDP port, sending to the app's host and port) or TCP (listening on the TCP port for the app's
    connections). Both transports only accept the app's own address. Identifiers count up from 1 and
    are never reused. */
class Server::RemoteClient : public TransportReceiverOwner
{
public:
    RemoteClient (Server& server, const juce::String& host, int port, const juce::String& name, const juce::String& type,
                  const Server::Settings& settings);
    ~RemoteClient() override;

    /** Server thread or a thread that holds the clients lock. */
    bool connect();
    bool disconnect();
    bool isConnected();
    bool send (const Message& message);

    /** Orders clients for connection: USB first, then UDP, then TCP. */
    static int compareElements (RemoteClient* a, RemoteClient* b);
    /** Whether a type as discovery reports it (with or without its trailing dot) is the type. */
    static bool isOfType (const juce::String& reportedType, const juce::String& type);
    /** The rank of a service type: "peertalk" 1, UDP 2, TCP 3, any other 2. */
    static int transportRank (const juce::String& type);

    void messageReceived (const Message& message) override;
    void connectionEstablished() override;
    void connectionLost() override;

    const juce::String host;
    const int port;
    const juce::String serviceName;
    const juce::String serviceType;
    const int localPort;
    const int identifier;

private:
    Server& server;
    std::unique_ptr<TransportReceiver> receiver;
    TransportSender* sender = nullptr;
    std::unique_ptr<TransportSender> ownedSender;

    JUCE_DECLARE_NON_COPYABLE (RemoteClient)
};

} // namespace osc
