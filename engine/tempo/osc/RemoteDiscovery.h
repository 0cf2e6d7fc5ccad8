#pragma once

#include "engine/tempo/osc/Discovery.h"
#include "engine/tempo/osc/Server.h"

namespace osc
{

/** Browses for remote apps of one client type and announces the server under its server type once the
    first such client joins. The announcement stays until the server stops, even when clients go. */
class Server::RemoteDiscovery : public Discovery::Listener
{
public:
    RemoteDiscovery (Server& server, const juce::String& clientType, const juce::String& serverType, int port);
    ~RemoteDiscovery() override;

    /** Discovery thread. */
    void serviceAdded (const juce::String& host, int port, const juce::String& name, const juce::String& type) override;
    void serviceRemoved (const juce::String& host, int port) override;

    /** The user accepted a client of this type: announce the server. */
    void clientJoined();

    const juce::String clientType;

private:
    Server& server;
    const juce::String serverType;
    const int port;
    Discovery discovery;

    JUCE_DECLARE_NON_COPYABLE (RemoteDiscovery)
};

} // namespace osc
