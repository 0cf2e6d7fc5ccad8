#pragma once

#include "engine/tempo/osc/TransportReceiver.h"
#include "engine/tempo/osc/TransportReceiverOwner.h"

#include <atomic>
#include <memory>

namespace osc
{

/** Listens for datagrams on the chosen interface and passes the messages of the one allowed sender
    to its owner on its own thread "OSC::UdpReceiver"; datagrams from any other address, bundles and
    malformed packets are dropped. */
class TransportUdpReceiver : public TransportReceiver,
                             private juce::Thread
{
public:
    /** allowedSender: the remote app's IPv4 address, the only one whose datagrams are read. */
    TransportUdpReceiver (TransportReceiverOwner& owner, const juce::String& bindAddress, const juce::String& allowedSender);
    ~TransportUdpReceiver() override;

    bool connect (int localPort) override;
    bool disconnect() override;
    bool isConnected() override;

private:
    TransportReceiverOwner& owner;
    const juce::String bindAddress;
    const juce::String allowedSender;
    std::unique_ptr<juce::DatagramSocket> socket;
    std::atomic<bool> connected { false };

    void run() override;

    JUCE_DECLARE_NON_COPYABLE (TransportUdpReceiver)
};

} // namespace osc
