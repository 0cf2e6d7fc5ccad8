#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace maquillage
{

class ScriptDebugEndpoints;

/** How long a connection to the script debugger may keep its place without making progress. */
struct ScriptDebugDeadlines
{
    /** A request (or a closing exchange) must be done in this time. */
    std::chrono::milliseconds request { 5000 };
    /** A client silent this long is pinged... */
    std::chrono::milliseconds idle { 30000 };
    /** ...and closed when it has not answered in this time. */
    std::chrono::milliseconds answer { 10000 };
};

/** The script debugger's port: a DevTools-protocol transport on 127.0.0.1 only. HTTP requests get
    the discovery lists; a WebSocket on the target's path, whose id is 128 random bits, carries the
    protocol messages of one client at a time. Any local process may connect: every connection has
    a deadline, a full server makes room by closing the oldest connection that holds no client,
    and a client that upgrades on the target's path (knowing it is what authenticates it) takes
    the place of the one before. The server runs its own thread; the callbacks are called there
    and must not block. */
class ScriptDebugServer
{
public:
    struct Callbacks
    {
        std::function<void (int client)> opened;
        std::function<void (int client, std::string message)> received; ///< strictly valid UTF-8
        std::function<void (int client)> closed;
    };

    using Deadlines = ScriptDebugDeadlines;

    /** name: the title the target shows in the discovery lists. */
    ScriptDebugServer (Callbacks callbacks, const juce::String& name, Deadlines deadlines = {});
    ~ScriptDebugServer();

    /** Listens on 127.0.0.1 at the port (0 picks a free one) and starts the thread. False, with
        the reason in getError, when the port cannot be had. */
    bool start (int port);

    /** Closes every connection (the client without telling it) and joins the thread. */
    void stop();

    /** The port listened on; 0 when not running. */
    int getPort() const noexcept { return port.load(); }
    juce::String getError() const { return error; }
    juce::String getWebSocketUrl() const;

    /** Sends a text message to the client when it is still the one connected. Any thread; never
        blocks on the network. A client that does not read is dropped once much is waiting. */
    void send (int client, const std::string& message);

    static constexpr std::size_t maxMessageBytes = 16u * 1024u * 1024u;
    static constexpr std::size_t maxPendingBytes = 64u * 1024u * 1024u;
    static constexpr std::size_t maxConnections = 8;

private:
    struct Connection;
    struct Outbox;

    void run();
    void acceptConnections();
    /** Closes the connection that waited longest and holds no client; false when every one holds one. */
    bool makeRoom();
    /** Pings a silent client, and closes connections past their deadline. */
    void checkDeadline (Connection& connection);
    /** Ends the client of the connection that upgraded before, telling it why. */
    void replaceClient();
    void readFrom (Connection& connection);
    void readHttp (Connection& connection);
    void readWebSocket (Connection& connection);
    void writeTo (Connection& connection);
    /** Tells that the connection's client is gone, once. */
    void endClient (Connection& connection);
    void closeConnection (Connection& connection);
    void wake();

    Callbacks callbacks;
    Deadlines deadlines;
    juce::String name, targetId, error;
    std::atomic<int> port { 0 };
    int listenFd = -1, wakeFd = -1;
    std::atomic<bool> quit { false };
    std::unique_ptr<Outbox> outbox;
    std::unique_ptr<ScriptDebugEndpoints> endpoints;
    std::vector<std::unique_ptr<Connection>> connections;
    int nextClient = 1;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (ScriptDebugServer)
};

} // namespace maquillage
