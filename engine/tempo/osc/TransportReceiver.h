#pragma once

#include <juce_core/juce_core.h>

namespace osc
{

/** The receiving half of a transport: listens on a local port of the interface the user chose and hands
    what the remote app sends to its osc::TransportReceiverOwner. */
class TransportReceiver
{
public:
    virtual ~TransportReceiver() = default;
    virtual bool connect (int localPort) = 0;
    virtual bool disconnect() = 0;
    virtual bool isConnected() = 0;
};

} // namespace osc
