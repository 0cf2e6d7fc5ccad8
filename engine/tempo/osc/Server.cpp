/*
 * Carries messages between remote apps and the control centre, and decides which app holds the
 * connection. Other threads put messages into filling queues and wake the server thread; its loop
 * swaps each filling queue with a draining one, so nobody waits on a queue lock while messages are
 * handled or sent. What a client sent and what was delivered to it share one last-known table,
 * which keeps a value from going back to an app that already has it. The clients lock covers
 * clients, listeners and discoveries; where locks nest, it is taken before the settings and
 * last-known locks.
 */
#include "engine/tempo/osc/Server.h"

#include "engine/tempo/osc/RemoteClient.h"
#include "engine/tempo/osc/RemoteDiscovery.h"

namespace osc
{

namespace server
{

juce::CriticalSection instanceLock;
std::atomic<Server*> instance { nullptr };
// Read and set under instanceLock, which the same thread can enter again: if building the server
// leads back to getInstance, this flag makes that call return null instead of building a second
// one.
bool beingCreated = false;

} // namespace server

Server* Server::getInstance()
{
    if (auto* existing = server::instance.load())
        return existing;

    const juce::ScopedLock lock (server::instanceLock);

    if (server::instance.load() == nullptr && ! server::beingCreated)
    {
        server::beingCreated = true;
        server::instance = new Server();
        server::beingCreated = false;
    }

    return server::instance;
}

Server* Server::getInstanceWithoutCreating()
{
    return server::instance.load();
}

void Server::deleteInstance()
{
    const juce::ScopedLock lock (server::instanceLock);
    // The pointer is cleared before the destructor runs, so getInstanceWithoutCreating already
    // returns null while the server is being torn down.
    delete server::instance.exchange (nullptr);
}

void Server::setAliasTranslator (control::AliasTranslator* translator)
{
    auto& self = *getInstance();
    self.aliasTranslator = translator;

    // Set by a start() that found no translator. The translator is stored first, or this start
    // would only be put off again; exchange clears the flag as it reads it, so the start runs
    // once.
    if (self.startPending.exchange (false))
        self.start();
}

Server::Server() : juce::Thread ("OSC::Server"), controlCenter (control::ControlCenter::getInstance())
{
    if (controlCenter != nullptr)
    {
        controlCenter->addListener (this);
        controlCenter->addTakeOverListener (this);
    }
}

Server::~Server()
{
    // The control centre outlives the server: its registrations end first, so no state arrives
    // while the rest goes.
    if (controlCenter != nullptr && control::ControlCenter::getInstance() == controlCenter)
    {
        controlCenter->removeListener (this);
        controlCenter->removeTakeOverListener (this);
    }

    // A broadcast still queued for the message thread must not run on a server that is going.
    cancelPendingUpdate();
    stop();
}

void Server::setSettings (const Settings& newSettings)
{
    const juce::ScopedLock lock (settingsLock);
    settings = newSettings;
}

Server::Settings Server::getSettings() const
{
    const juce::ScopedLock lock (settingsLock);
    return settings;
}

bool Server::isAllowed (const juce::String& host) const
{
    const juce::ScopedLock lock (settingsLock);
    // An empty host is refused even if the list holds an empty entry.
    return host.isNotEmpty() && settings.allowedSenders.contains (host);
}

bool Server::start()
{
    const auto current = getSettings();

    if (! current.enabled)
        return false;

    if (aliasTranslator.load() == nullptr)
    {
        startPending = true;
        return false;
    }

    if (isThreadRunning())
        return false;

    startThread();
    started = false;

    {
        const juce::ScopedLock lock (clientsLock);
        // Clients added before the start get their chance to connect here, before listeners hear
        // of the start.
        connectBestClient();

        // Walking backwards lets a listener remove itself inside the callback: the entries still
        // to visit keep their indices.
        for (int i = listeners.size(); --i >= 0;)
            listeners.getUnchecked (i)->serverStarted();

        // Browsing begins as each object is built. A discovery thread that finds an app at once
        // waits for the clients lock until all three are in place.
        discoveries.add (new RemoteDiscovery (*this, tcpClientType, tcpServerType, current.tcpPort));
        discoveries.add (new RemoteDiscovery (*this, udpClientType, udpServerType, current.udpPort));
        discoveries.add (new RemoteDiscovery (*this, Discovery::usbType, Discovery::usbType, -1));
    }

    started = true;
    return true;
}

void Server::stop()
{
    started = false;
    // First: the server thread may hold the clients lock while it writes to a peer that reads
    // nothing, and it gives that write up once asked to end.
    signalThreadShouldExit();
    notify();

    // Discoveries and the server thread end before the clients lock is taken: their threads take it.
    juce::OwnedArray<RemoteDiscovery> ending;

    {
        const juce::ScopedLock lock (clientsLock);
        ending.swapWith (discoveries);
    }

    ending.clear();
    signalThreadShouldExit();
    stopThread (1000);

    const juce::ScopedLock lock (clientsLock);

    for (auto* client : clients)
        client->disconnect();

    clients.clear();
    pendingClients.clear();

    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->clientCountChanged (0);

    {
        const juce::ScopedLock incoming (incomingLock);
        incomingFilling.clear();
        incomingDraining.clear();
        scheduled.clear();
        // Must fall to zero together with the map: messageReceived counts it towards its limit, so
        // a stale count would leave less room after a restart.
        scheduledCount = 0;
    }

    {
        const juce::ScopedLock outgoing (outgoingLock);
        outgoingFilling.clear();
        outgoingDraining.clear();
    }

    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->serverStopped();
}

void Server::addListener (ServerListener* listener)
{
    const juce::ScopedLock lock (clientsLock);
    listeners.addIfNotAlreadyThere (listener);

    // Every listener, not just the new one, is told the present state again, so these callbacks
    // must bear repeats.
    for (int i = listeners.size(); --i >= 0;)
    {
        if (started)
            listeners.getUnchecked (i)->serverStarted();
        else
            listeners.getUnchecked (i)->serverStopped();
    }

    notifyClientCount();
}

void Server::removeListener (ServerListener* listener)
{
    const juce::ScopedLock lock (clientsLock);
    listeners.removeFirstMatchingValue (listener);
}

void Server::notifyClientCount()
{
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->clientCountChanged (clients.size());
}

bool Server::hasClient (const juce::String& host, int port)
{
    const juce::ScopedLock lock (clientsLock);

    for (auto* client : clients)
        if (client->port == port && client->host == host)
            return true;

    return false;
}

bool Server::addClient (const juce::String& host, int port, const juce::String& name, const juce::String& type)
{
    int identifier;

    {
        const juce::ScopedLock lock (clientsLock);

        // The check and the insertion share one hold of the lock, so two threads offering the same
        // host and port cannot both add it.
        if (! isAllowed (host) || hasClient (host, port))
            return false;

        auto* client = clients.add (new RemoteClient (*this, host, port, name, type, getSettings()));
        identifier = client->identifier;
        notifyClientCount();
        connectBestClient();
    }

    // Uses the copied identifier, since another thread may remove the client once the lock is
    // released.
    sendFullStatus (identifier);
    return true;
}

bool Server::removeClient (const juce::String& host, int port)
{
    const juce::ScopedLock lock (clientsLock);

    for (int i = 0; i < clients.size(); ++i)
    {
        auto* client = clients.getUnchecked (i);

        if (client->port == port && client->host == host)
        {
            client->disconnect();
            clients.remove (i);
            notifyClientCount();
            // If the connected app was the one removed, the next in rank gets the connection at
            // once.
            connectBestClient();
            return true;
        }
    }

    return false;
}

int Server::getNumClients()
{
    const juce::ScopedLock lock (clientsLock);
    return clients.size();
}

juce::StringArray Server::getClientDescriptions()
{
    const juce::ScopedLock lock (clientsLock);
    juce::StringArray descriptions;

    for (auto* client : clients)
        descriptions.add (client->serviceName + "(" + client->host + ":" + juce::String (client->port) + ") - " + client->serviceType);

    return descriptions;
}

// Returns true only when the app joined, which is what makes RemoteDiscovery announce the server.
// An app already waiting is not put to the listeners a second time.
bool Server::offerClient (const juce::String& host, int port, const juce::String& name, const juce::String& type)
{
    if (isAllowed (host))
        return addClient (host, port, name, type);

    const juce::ScopedLock lock (clientsLock);

    for (auto& pending : pendingClients)
        if (pending.host == host && pending.port == port)
            return false;

    pendingClients.push_back ({ host, port, name, type });

    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->clientAwaitingApproval (host, port, name);

    return false;
}

// The host must be on the allow-list before addClient runs, as that refuses any other. Discoveries
// of the app's type are then told to announce the server, as serviceAdded does for a host that was
// allowed from the start.
bool Server::acceptClient (const juce::String& host, int port)
{
    PendingClient accepted;
    juce::StringArray allowed;

    {
        const juce::ScopedLock lock (clientsLock);
        auto found = std::find_if (pendingClients.begin(), pendingClients.end(),
                                   [&] (auto& pending) { return pending.host == host && pending.port == port; });

        if (found == pendingClients.end())
            return false;

        accepted = *found;
        pendingClients.erase (found);

        {
            const juce::ScopedLock settingsScope (settingsLock);
            settings.allowedSenders.addIfNotAlreadyThere (host);
            allowed = settings.allowedSenders;
        }

        for (int i = listeners.size(); --i >= 0;)
            listeners.getUnchecked (i)->allowedSendersChanged (allowed);
    }

    if (! addClient (accepted.host, accepted.port, accepted.name, accepted.type))
        return false;

    const juce::ScopedLock lock (clientsLock);

    for (auto* discovery : discoveries)
        if (RemoteClient::isOfType (accepted.type, discovery->clientType))
            discovery->clientJoined();

    return true;
}

// Walks the clients in rank order; the first that is connected or can be connected stays, and
// those after it are disconnected. With a UDP app (rank 2) connected, a USB app (rank 1) that
// joins is tried first: if it connects, the UDP app is dropped, otherwise the UDP app keeps its
// connection.
void Server::connectBestClient()
{
    const juce::ScopedLock lock (clientsLock);
    juce::Array<RemoteClient*> ordered;

    struct Comparator
    {
        static int compareElements (RemoteClient* a, RemoteClient* b) { return RemoteClient::compareElements (a, b); }
    } comparator;

    for (auto* client : clients)
        ordered.addSorted (comparator, client);

    RemoteClient* active = nullptr;

    for (auto* client : ordered)
    {
        if (active != nullptr)
            client->disconnect();
        else if (client->isConnected() || client->connect())
            active = client;
    }
}

void Server::messageReceived (const Message& message, int clientId)
{
    {
        const juce::ScopedLock lock (incomingLock);

        // Messages waiting for their time tag count too, or a sender could get round the limit
        // with far-off tags. With 4000 scheduled, 96 more fit into the filling queue.
        if (incomingFilling.size() + scheduledCount.load() >= maxQueued)
        {
            ++dropped;
            return;
        }

        incomingFilling.push_back ({ message, clientId });
    }

    notify();
}

// A replaced value loses its place: with A=0.2, B=1 queued, posting A=0.3 leaves B=1, A=0.3. The
// old entry goes before the size check, so a replacement fits even into a full queue.
bool Server::postMessage (const juce::String& key, const Message& message, const juce::var& value, int clientId)
{
    {
        const juce::ScopedLock lock (outgoingLock);

        // A newer value replaces a queued one; triggers carry no value and each one goes out.
        if (! value.isVoid())
            outgoingFilling.erase (std::remove_if (outgoingFilling.begin(), outgoingFilling.end(),
                                                   [&] (const Outgoing& queued) { return queued.key == key && ! queued.value.isVoid(); }),
                                   outgoingFilling.end());

        if (outgoingFilling.size() >= maxQueued)
        {
            ++dropped;
            return false;
        }

        outgoingFilling.push_back ({ key, message, value, clientId });
    }

    notify();
    return true;
}

void Server::run()
{
    while (! threadShouldExit())
    {
        drainIncoming();
        applyDueMessages();
        drainOutgoing();
        // A notify that comes while the queues are being drained stays signalled, so this wait
        // returns at once and the new message is not left lying.
        wait (getMsUntilNextDue());
    }
}

void Server::drainIncoming()
{
    {
        const juce::ScopedLock lock (incomingLock);
        // The draining queue is empty here, as the loop below leaves early only when the thread is
        // to end. The swap therefore hands an empty queue to the senders.
        std::swap (incomingFilling, incomingDraining);
    }

    while (! incomingDraining.empty() && ! threadShouldExit())
    {
        // The message stays at the front until it is handled, so one that handleMessage cannot
        // take yet is tried again before those behind it.
        auto& next = incomingDraining.front();

        // A bundle's message with a time tag still to come waits for it.
        if (const auto due = next.message.getDueTimeMs(); due > juce::Time::currentTimeMillis())
        {
            scheduled.emplace (due, std::move (next));
            ++scheduledCount;
            incomingDraining.pop_front();
        }
        else if (handleMessage (next.message, next.clientId))
        {
            incomingDraining.pop_front();
        }
        else
        {
            sleep (10); // not wait: it would swallow the wake-up of a message that arrives meanwhile
        }
    }
}

void Server::applyDueMessages()
{
    // The map is sorted by due time and keeps equal times in order of insertion, so messages of
    // one bundle are applied in the order they came.
    while (! scheduled.empty() && scheduled.begin()->first <= juce::Time::currentTimeMillis() && ! threadShouldExit())
    {
        const auto next = scheduled.begin();

        if (handleMessage (next->second.message, next->second.clientId))
        {
            scheduled.erase (next);
            --scheduledCount;
        }
        else
        {
            sleep (10);
        }
    }
}

int Server::getMsUntilNextDue() const
{
    // A negative time makes wait() last until notify.
    if (scheduled.empty())
        return -1;

    const auto left = scheduled.begin()->first - juce::Time::currentTimeMillis();
    // The lower limit keeps an overdue message from turning into an endless wait: 5 ms late gives
    // -5, which becomes 1. A message an hour away (3600000) gives 60000, after which the loop
    // simply looks again.
    return (int) juce::jlimit ((juce::int64) 1, (juce::int64) 60000, left);
}

void Server::drainOutgoing()
{
    {
        const juce::ScopedLock lock (outgoingLock);
        std::swap (outgoingFilling, outgoingDraining);
    }

    while (! outgoingDraining.empty() && ! threadShouldExit())
    {
        deliverMessage (outgoingDraining.front());
        outgoingDraining.pop_front();
    }
}

// Skips a value equal to the client's last known one. As handleMessage records what a client
// sends, a fader it moved to 0.5 is not echoed back as 0.5, while a differing state does go out.
// Messages for a client that is not connected are passed over, not kept.
void Server::deliverMessage (const Outgoing& record)
{
    const juce::ScopedLock lock (clientsLock);
    const auto hash = hashKey (record.key);

    for (auto* client : clients)
    {
        if ((record.clientId != -1 && record.clientId != client->identifier) || ! client->isConnected())
            continue;

        // Held from the comparison through the send to the update; rememberValue enters the same
        // lock again on this thread.
        const juce::ScopedLock tableLock (lastKnownLock);
        auto& known = lastKnown[client->identifier];

        if (! record.value.isVoid())
        {
            auto entry = known.find (hash);

            if (entry != known.end() && entry->second == record.value)
                continue;
        }

        // Only a value that was sent counts as known; after a failed send, the same value posted
        // again is not skipped.
        if (client->send (record.message) && ! record.value.isVoid())
            rememberValue (client->identifier, hash, record.value);
    }
}

void Server::rememberValue (int clientId, std::uint32_t hash, const juce::var& value)
{
    const juce::ScopedLock lock (lastKnownLock);
    auto& known = lastKnown[clientId];

    // Updating a key already in the table never empties it; only a new key on top of 4096 does.
    // This also bounds keys a client makes up, since handleMessage records each key it receives
    // with an argument.
    if (known.size() >= maxKnownKeys && known.find (hash) == known.end())
        known.clear();

    known[hash] = value;
}

std::size_t Server::getKnownKeyCount()
{
    const juce::ScopedLock lock (lastKnownLock);
    std::size_t count = 0;

    for (auto& [client, known] : lastKnown)
        count += known.size();

    return count;
}

// Runs on the message thread after resendAllStates has emptied the last-known tables, so the
// broadcast states are not held back as known. Several requests made before it runs end in one
// broadcast.
void Server::handleAsyncUpdate()
{
    if (auto* centre = control::ControlCenter::getInstance())
        centre->broadcastAllStates();
}

std::uint32_t Server::hashKey (const juce::String& key)
{
    std::uint32_t hash = 0;

    // Unsigned arithmetic wraps on overflow, so long keys are well defined. "ab" gives 31 * 97 +
    // 98 = 3105, and an empty key gives 0.
    for (auto c = key.getCharPointer(); ! c.isEmpty(); ++c)
        hash = 31u * hash + (std::uint32_t) *c;

    return hash;
}

} // namespace osc
