#pragma once

#include "control/ControlCenter.h"
#include "control/StateChangeListener.h"
#include "engine/tempo/osc/Discovery.h"
#include "engine/tempo/osc/Message.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <deque>
#include <map>
#include <unordered_map>

namespace control
{
class AliasTranslator;
}

namespace osc
{

/** The process-wide remote-control server. Remote apps found through DNS-SD (or added by hand) become
    clients; at most one is connected at a time, over UDP or framed TCP. Its thread "OSC::Server" handles
    what clients send, in arrival order, and delivers what goes out to them: control states of the
    commands they subscribed to, answers to pings and their full status.

    The service is off until the user enables it; it listens on the interface the user chose (loopback
    unless told otherwise) and talks only to remote apps whose address is on the user's allow-list.
    Only commands of controllable objects are reachable: application commands (opening, saving,
    exporting) are not. Message thread unless said otherwise. */
class Server : public control::StateChangeListener,
               public control::ControlCenter::TakeOverListener,
               private juce::Thread,
               private juce::AsyncUpdater
{
public:
    class RemoteClient;
    class RemoteDiscovery;

    /** Told of the server's life. Called with the clients lock held, on the thread that caused it. */
    class ServerListener
    {
    public:
        virtual ~ServerListener() = default;
        virtual void serverStarted() {}
        virtual void serverStopped() {}
        virtual void clientCountChanged (int count) {}
        /** Discovery found a remote app whose address is not on the allow-list: it joins only when the
            user accepts it (acceptClient). Called on a discovery thread. */
        virtual void clientAwaitingApproval (const juce::String& host, int port, const juce::String& name) {}
        /** The allow-list changed: the owner of the setting stores it. */
        virtual void allowedSendersChanged (const juce::StringArray& allowedSenders) {}
    };

    /** What the user decides about the service (read from the settings by the application). */
    struct Settings
    {
        bool enabled = false;
        /** The local interface address that the transports bind to. */
        juce::String bindAddress { "127.0.0.1" };
        /** IPv4 addresses of the remote apps allowed to control the application. */
        juce::StringArray allowedSenders;
        int udpPort = 9002;
        int tcpPort = 9004;
    };

    static constexpr const char* tcpClientType = "_ZentrovaBraskRemoteClient._tcp";
    static constexpr const char* udpClientType = "_ZentrovaBraskRemoteClient._udp";
    static constexpr const char* tcpServerType = "_ZentrovaBraskRemoteServer._tcp";
    static constexpr const char* udpServerType = "_ZentrovaBraskRemoteServer._udp";

    /** The server, created on first use. Any thread. */
    static Server* getInstance();
    /** The server, or null when there is none: never creates it. Any thread. */
    static Server* getInstanceWithoutCreating();
    /** Deletes the server; at shutdown, after its listeners are gone. */
    static void deleteInstance();
    /** Creates the server when needed and gives it the alias translator; runs a start asked for before. */
    static void setAliasTranslator (control::AliasTranslator* translator);

    /** Takes effect at the next start. */
    void setSettings (const Settings& settings);
    Settings getSettings() const;

    /** False when the service is disabled, already running, or (then remembered) no translator is set. */
    bool start();
    void stop();
    bool isStarted() const noexcept { return started; }

    void addListener (ServerListener* listener);
    void removeListener (ServerListener* listener);

    /** Adds a remote app whose host is on the allow-list; false for another host or a known host and port.
        Any thread. */
    bool addClient (const juce::String& host, int port, const juce::String& name, const juce::String& type);
    bool removeClient (const juce::String& host, int port);
    bool hasClient (const juce::String& host, int port);
    int getNumClients();
    juce::StringArray getClientDescriptions();

    /** A service found by discovery: added (true) when its host is allowed, else kept until the user
        accepts it. Called on a discovery thread. */
    bool offerClient (const juce::String& host, int port, const juce::String& name, const juce::String& type);
    /** The user accepts a remote app that awaits approval: its host joins the allow-list and it is added. */
    bool acceptClient (const juce::String& host, int port);

    /** A peer that floods the server must not grow its memory: each queue holds at most this many
        messages (later ones are dropped and counted), and each client's last-known table at most
        maxKnownKeys keys (a full table is forgotten, which costs only values sent again). */
    static constexpr std::size_t maxQueued = 4096;
    static constexpr std::size_t maxKnownKeys = 4096;

    /** Queues a message from a client for the server thread; dropped when the queue is full. Any thread. */
    void messageReceived (const Message& message, int clientId);
    /** Queues a message for one client, or every client with -1. A message with a value replaces a queued
        one with the same key; a message without (a trigger) is delivered unless the queue is full, when
        false is returned. Any thread. */
    bool postMessage (const juce::String& key, const Message& message, const juce::var& value, int clientId);
    /** Messages dropped because a queue was full. Any thread. */
    std::uint64_t getDroppedCount() const noexcept { return dropped.load(); }
    /** Values refused because they lie outside their control's range (NaN and infinities too). Any thread. */
    std::uint64_t getRefusedValueCount() const noexcept { return refusedValues.load(); }
    /** Keys in the last-known tables of all clients. Any thread. */
    std::size_t getKnownKeyCount();

    // Remote-control protocol ---------------------------------------------------------------------
    /** Handles one message from a client; false keeps it queued (no translator yet). Server thread. */
    bool handleMessage (const Message& message, int clientId);
    /** Control centre's thread "ControlCenterImplControlStateOut". */
    void stateChanged (const control::ControlState& state) override;
    void takeOverChanged (const control::ControlAddress&, const control::ControlValue&, const control::ControlValue&) override {}
    /** Any thread. */
    void sendFullStatus (int clientId);
    void resendAllStates();
    void sendString (const juce::String& key, const juce::String& text, int clientId);
    void setSharedValue (const juce::String& key, const juce::String& text, int clientId);
    void sendAnalysisResult (const juce::String& key, const juce::String& text, int clientId);

    /** The key hash of the last-known table: h = 31 h + c over the code points, unsigned 32-bit. */
    static std::uint32_t hashKey (const juce::String& key);

private:
    struct Incoming
    {
        Message message;
        int clientId;
    };

    struct Outgoing
    {
        juce::String key;
        Message message;
        juce::var value;
        int clientId;
    };

    struct PendingClient
    {
        juce::String host;
        int port;
        juce::String name;
        juce::String type;
    };

    control::ControlCenter* const controlCenter;
    std::atomic<control::AliasTranslator*> aliasTranslator { nullptr };
    std::atomic<bool> started { false };
    std::atomic<bool> startPending { false };

    Settings settings;
    juce::CriticalSection settingsLock;

    juce::Array<ServerListener*> listeners;
    juce::OwnedArray<RemoteDiscovery> discoveries;
    juce::OwnedArray<RemoteClient> clients;
    std::vector<PendingClient> pendingClients;
    juce::CriticalSection clientsLock;

    std::deque<Incoming> incomingFilling, incomingDraining;
    // Server thread: messages of bundles whose time tag is still to come, by due time (ms since 1970).
    std::multimap<juce::int64, Incoming> scheduled;
    std::atomic<std::size_t> scheduledCount { 0 };
    juce::CriticalSection incomingLock;
    std::deque<Outgoing> outgoingFilling, outgoingDraining;
    juce::CriticalSection outgoingLock;
    std::atomic<std::uint64_t> dropped { 0 };
    std::atomic<std::uint64_t> refusedValues { 0 };
    // Server thread: commands have been refused since the last one the control centre took.
    bool refusing = false;

    juce::StringArray neededCommands;
    juce::CriticalSection commandsLock;
    std::map<int, std::unordered_map<std::uint32_t, juce::var>> lastKnown;
    juce::CriticalSection lastKnownLock;
    juce::StringPairArray sharedValues;
    juce::StringPairArray analysisResults;
    juce::CriticalSection tablesLock;

    Server();
    ~Server() override;

    void run() override;
    void handleAsyncUpdate() override;
    void drainIncoming();
    void applyDueMessages();
    int getMsUntilNextDue() const;
    void drainOutgoing();
    void deliverMessage (const Outgoing& record);
    void rememberValue (int clientId, std::uint32_t hash, const juce::var& value);
    void connectBestClient();
    void notifyClientCount();
    bool isAllowed (const juce::String& host) const;

    void handleIntegerMessage (const juce::String& key, const Message& message, int value, int clientId);
    void handleFloatMessage (const juce::String& key, float value, int clientId);
    void handleStringMessage (const juce::String& key, const juce::String& text, int clientId);
    void dispatch (const control::ControlAddress& address, control::ControlAction action, int clientId);
    /** Refuses a value outside its control's range, counted and told as other refusals. */
    void refuseValue (const control::ControlAddress& address, int clientId);
    void tellRefused (const control::ControlAddress& address, int clientId);
    control::ControlAddress findRemoteAddress (const juce::String& key);

    JUCE_DECLARE_NON_COPYABLE (Server)
};

} // namespace osc
