/*
 * Accepts connections on a listener thread, keeps them in one array under a lock, and writes each
 * outgoing message to all of them. Incoming messages go from a connection's thread straight to the
 * owner, without that lock. A connection that ends only triggers an async update from its own
 * thread; the removal waits for the message thread, because deleting a connection stops its
 * thread, which that thread can't do to itself.
 */
#include "engine/tempo/osc/TransportTcp.h"

#include "engine/tempo/osc/Codec.h"
#include "engine/tempo/osc/TcpFraming.h"

namespace osc
{

TransportTcp::TransportTcp (TransportReceiverOwner& ownerToUse, const juce::String& bindAddressToUse, const juce::String& allowedPeerToUse)
    : juce::Thread ("OSC::TcpListener"), owner (ownerToUse), bindAddress (bindAddressToUse), allowedPeer (allowedPeerToUse)
{
}

TransportTcp::~TransportTcp()
{
    cancelPendingUpdate();
    // The listener thread has to end before the array is cleared, or it could still add a
    // connection.
    stopListening();
    const juce::ScopedLock lock (connectionsLock);
    connections.clear();
}

bool TransportTcp::connect (int localPort)
{
    stopListening();
    auto newListener = std::make_unique<juce::StreamingSocket>();

    if (! juce::isPositiveAndBelow (localPort, 65536) || ! newListener->createListener (localPort, bindAddress))
        return false;

    // Set before the thread starts, since run() uses the listener without a null check.
    listener = std::move (newListener);
    startThread();
    return true;
}

bool TransportTcp::connect (const juce::String&, int)
{
    return true;
}

bool TransportTcp::disconnect()
{
    stopListening();
    return true;
}

void TransportTcp::stopListening()
{
    signalThreadShouldExit();
    stopThread (4000);
    // Freed only after the thread has stopped, as run() reads it without a lock.
    listener.reset();
}

bool TransportTcp::isConnected()
{
    const juce::ScopedLock lock (connectionsLock);

    if (listener == nullptr)
        return false;

    for (auto* connection : connections)
        if (! connection->isLost())
            return true;

    return false;
}

bool TransportTcp::send (const Message& message)
{
    const juce::ScopedLock lock (connectionsLock);

    if (connections.isEmpty())
        return false;

    const auto frame = TcpFraming::frame (encodeMessage (message));
    bool anyWritten = false;

    // writeFrame stands first in the or: the other way round, one success would skip the remaining
    // connections.
    for (auto* connection : connections)
        anyWritten = connection->writeFrame (frame) || anyWritten;

    return anyWritten;
}

void TransportTcp::frameReceived (const Message& message)
{
    owner.messageReceived (message);
}

void TransportTcp::connectionClosed()
{
    triggerAsyncUpdate();
}

void TransportTcp::run()
{
    while (! threadShouldExit())
    {
        // The 100 ms limit lets the loop notice an exit request while nobody connects.
        if (listener->waitUntilReady (true, 100) <= 0)
            continue;

        std::unique_ptr<juce::StreamingSocket> accepted (listener->waitForNextConnection());

        // Only the remote app that the user allowed may open a connection.
        if (accepted == nullptr || accepted->getHostName() != allowedPeer)
            continue;

        const juce::ScopedLock lock (connectionsLock);
        connections.add (new TcpInterprocessConnection (*this, std::move (accepted)));
    }
}

void TransportTcp::handleAsyncUpdate()
{
    {
        const juce::ScopedLock lock (connectionsLock);

        // Runs backwards so that a removal doesn't shift entries still to be visited. Several lost
        // connections can go in one pass, and the owner is then told once.
        for (int i = connections.size(); --i >= 0;)
            if (connections.getUnchecked (i)->isLost())
                connections.remove (i);
    }

    // Last: the owner may delete this transport.
    owner.connectionLost();
}

} // namespace osc
