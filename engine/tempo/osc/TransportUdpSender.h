#pragma once

#include "engine/tempo/osc/TransportSender.h"

#include <memory>

namespace osc
{

/** Sends each message as one datagram from a socket on the chosen interface (a port the system picks). */
class TransportUdpSender : public TransportSender
{
public:
    /** bindAddress: the local interface address, "127.0.0.1" unless the user chose another. */
    explicit TransportUdpSender (const juce::String& bindAddress);
    ~TransportUdpSender() override;

    bool connect (const juce::String& host, int port) override;
    bool disconnect() override;
    bool isConnected() override;
    bool send (const Message& message) override;

private:
    const juce::String bindAddress;
    std::unique_ptr<juce::DatagramSocket> socket;
    juce::String remoteHost;
    int remotePort = 0;

    JUCE_DECLARE_NON_COPYABLE (TransportUdpSender)
};

} // namespace osc
