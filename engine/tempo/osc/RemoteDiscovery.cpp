/*
 * Ties what discovery finds to the server's client list and to its own announcement. Apps found
 * are offered to the server, apps gone are removed, and the announcement follows once an app has
 * joined, here or through Server::acceptClient.
 */
#include "engine/tempo/osc/RemoteDiscovery.h"

namespace osc
{

Server::RemoteDiscovery::RemoteDiscovery (Server& serverToUse, const juce::String& clientTypeToBrowse,
                                          const juce::String& serverTypeToRegister, int portToRegister)
    : clientType (clientTypeToBrowse), server (serverToUse), serverType (serverTypeToRegister), port (portToRegister),
      discovery (this, Discovery::HostDescription::ofThisApplication())
{
    // Browsing starts last, when the members that its callbacks use are set.
    discovery.browse (clientType, "local");
}

Server::RemoteDiscovery::~RemoteDiscovery()
{
    discovery.unregisterService();
    discovery.stopBrowsing();
}

void Server::RemoteDiscovery::serviceAdded (const juce::String& host, int servicePort, const juce::String& name, const juce::String& type)
{
    // False for an app that awaits approval or is already known.
    if (server.offerClient (host, servicePort, name, type))
        clientJoined();
}

void Server::RemoteDiscovery::serviceRemoved (const juce::String& host, int servicePort)
{
    server.removeClient (host, servicePort);
}

void Server::RemoteDiscovery::clientJoined()
{
    discovery.registerService (port, serverType);
}

} // namespace osc
