#pragma once

#include "engine/tempo/osc/Message.h"

namespace osc
{

/** The sending half of a transport to one remote app. Called on the server thread. */
class TransportSender
{
public:
    virtual ~TransportSender() = default;
    virtual bool connect (const juce::String& host, int port) = 0;
    virtual bool disconnect() = 0;
    virtual bool isConnected() = 0;
    /** True when the whole message went out. */
    virtual bool send (const Message& message) = 0;
};

} // namespace osc
