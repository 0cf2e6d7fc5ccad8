#pragma once

#include "engine/tempo/osc/TcpInterprocessConnection.h"
#include "engine/tempo/osc/TransportReceiver.h"
#include "engine/tempo/osc/TransportReceiverOwner.h"
#include "engine/tempo/osc/TransportSender.h"

#include <juce_events/juce_events.h>

namespace osc
{

/** OSC over framed TCP: listens on a local port of the chosen interface, accepts connections from the one
    allowed remote address only, and sends every message to all of them. Its thread "OSC::TcpListener"
    accepts; each connection reads on its own thread. A lost connection is removed on the message thread,
    which then tells the owner. */
class TransportTcp : public TransportSender,
                     public TransportReceiver,
                     private juce::Thread,
                     private juce::AsyncUpdater
{
public:
    TransportTcp (TransportReceiverOwner& owner, const juce::String& bindAddress, const juce::String& allowedPeer);
    ~TransportTcp() override;

    // Receiver: listening.
    bool connect (int localPort) override;
    // Sender: the remote app opens the connections, so connecting only reports success.
    bool connect (const juce::String& host, int port) override;
    /** Stops listening; connections stay open. */
    bool disconnect() override;
    /** Listening and at least one connection. */
    bool isConnected() override;
    /** True when at least one connection wrote the whole frame. Server thread. */
    bool send (const Message& message) override;

    /** Called on a connection's thread. */
    void frameReceived (const Message& message);
    /** Called on a connection's thread when it ends. */
    void connectionClosed();

private:
    TransportReceiverOwner& owner;
    const juce::String bindAddress;
    const juce::String allowedPeer;
    std::unique_ptr<juce::StreamingSocket> listener;
    juce::OwnedArray<TcpInterprocessConnection> connections;
    juce::CriticalSection connectionsLock;

    void run() override;
    void handleAsyncUpdate() override;
    void stopListening();

    JUCE_DECLARE_NON_COPYABLE (TransportTcp)
};

} // namespace osc
