#pragma once

#include "engine/tempo/osc/Message.h"

namespace osc
{

/** Told by a transport what its remote app sent. */
class TransportReceiverOwner
{
public:
    virtual ~TransportReceiverOwner() = default;
    /** A message from the remote app. Called on the transport's receiving thread. */
    virtual void messageReceived (const Message& message) = 0;
    virtual void connectionEstablished() = 0;
    /** The remote app closed its connection. Message thread; the owner may delete the transport here. */
    virtual void connectionLost() = 0;
};

} // namespace osc
